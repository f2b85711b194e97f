// Merging rows: a row received twice is dropped wherever it comes from, rows that disagree are both
// kept and paired, other devices and sessions never meet, and the counts per device, session and
// chapter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/research/ExportMerge.h"
#include "app/research/SummaryTable.h"

namespace research {
namespace {

using Count = ExportMerge::Count;

// Builds a row with values in the column order of the export. Unless a test says otherwise, rows
// share date, chapter, id and time played, so a test varies just the part it is about; line lets
// it recognise a row after merging.
ExportRow Row(const std::string& device, const std::string& session, const std::string& question,
              const std::string& pre, const std::string& post, std::size_t line = 2,
              const std::string& date = "2021-03-04 15:06:07", const std::string& chapter = "Chapter1") {
    ExportRow row;
    row.device = device;
    row.file = "data-" + device + "-2021-03-04.csv";
    row.line = line;
    row.values = {"1", date, session, chapter, "u1", question, pre, post, "93.5"};
    return row;
}

TEST(ExportMerge, DropsARowReceivedTwice) {
    ExportMerge merge;
    merge.Add({Row("a", "s1", "q1", "1", "2"), Row("a", "s1", "q2", "", "3")});
    ExportRow again = Row("a", "s1", "q1", "1", "2", 7);
    again.values[ExportRow::TIME_PLAYED] = "99";  // not part of what makes a row the same
    merge.Add({Row("a", "s1", "q2", "", "3"), again});
    ASSERT_EQ(merge.Rows().size(), 2u);
    EXPECT_EQ(merge.Rows()[0][ExportRow::QUESTION], "q1");
    // The row that arrived first stays as it was: 93.5 is kept and the 99 of the later copy is
    // gone.
    EXPECT_EQ(merge.Rows()[0][ExportRow::TIME_PLAYED], "93.5");
    EXPECT_EQ(merge.Dropped(), 2u);
    EXPECT_TRUE(merge.Disagreements().empty());
}

TEST(ExportMerge, KeepsRowsThatDiffer) {
    // Each differs from the first in one of device, session, question or date.
    ExportMerge merge;
    // The last row is one second later than the first, which is enough to make it a separate
    // answer rather than a copy or a disagreement.
    merge.Add({Row("a", "s1", "q1", "1", "2"), Row("b", "s1", "q1", "1", "2"), Row("a", "s2", "q1", "1", "2"),
               Row("a", "s1", "q2", "1", "2"), Row("a", "s1", "q1", "1", "2", 3, "2021-03-04 15:06:08")});
    EXPECT_EQ(merge.Rows().size(), 5u);
    EXPECT_EQ(merge.Dropped(), 0u);
    EXPECT_TRUE(merge.Disagreements().empty());
}

TEST(ExportMerge, PairsRowsWhoseAnswersDisagreeAndKeepsBoth) {
    ExportMerge merge;
    merge.Add({Row("a", "s1", "q1", "1", "2")});
    merge.Add({Row("a", "s1", "q1", "1", "3", 4), Row("a", "s1", "q1", "", "2", 5), Row("a", "s1", "q1", "1", "3", 6)});
    ASSERT_EQ(merge.Rows().size(), 3u);
    EXPECT_EQ(merge.Dropped(), 1u);  // the second "1","3"
    // Three rows are kept but two pairs are reported, so not every combination of differing rows
    // becomes a pair. The numbers in a pair are indexes into Rows().
    ASSERT_EQ(merge.Disagreements().size(), 2u);
    EXPECT_EQ(merge.Disagreements()[0].first, 0u);
    EXPECT_EQ(merge.Disagreements()[0].second, 1u);
    EXPECT_EQ(merge.Rows()[merge.Disagreements()[1].second].line, 5u);
}

TEST(ExportMerge, CountsRowsAnswersAndPairsPerDeviceSessionAndChapter) {
    ExportMerge merge;
    // In Chapter1, q1 has both answers, q2 the pre answer, q3 the post answer and q4 neither: 4
    // rows, 2 pre answers, 2 post answers and 1 pair. The Chapter2 row repeats q1 in the same
    // session yet is counted apart.
    merge.Add({Row("a", "s1", "q1", "1", "2"), Row("a", "s1", "q2", "1", ""), Row("a", "s1", "q3", "", "2"),
               Row("a", "s1", "q4", "", ""), Row("a", "s1", "q1", "1", "2", 2, "2021-03-05 10:00:00", "Chapter2"),
               Row("b", "", "q1", "1", "2")});
    const auto summary = merge.Summary();
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary.at({"a", "s1", "Chapter1"}), (Count{4, 2, 2, 1}));
    EXPECT_EQ(summary.at({"a", "s1", "Chapter2"}), (Count{1, 1, 1, 1}));
    EXPECT_EQ(summary.at({"b", "", "Chapter1"}), (Count{1, 1, 1, 1}));

    // An empty session is shown as (none), and the last line sums the columns, for example 4 + 1 +
    // 1 = 6 rows.
    EXPECT_EQ(SummaryTable::Text(summary),
              "device  session  chapter   rows  pre answers  post answers  pairs\n"
              "a       s1       Chapter1     4            2             2      1\n"
              "a       s1       Chapter2     1            1             1      1\n"
              "b       (none)   Chapter1     1            1             1      1\n"
              "total                         6            4             4      3\n");
}

}  // namespace
}  // namespace research
