#pragma once
// One data line of a questions export as the study received it: the device it came from (taken from
// the export's file name), where it was read, and its nine values in the export's column order.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace research {

struct ExportRow {
    enum Column { ID, DATE, SESSION_ID, CHAPTER, USER_ID, QUESTION, PRE_ANSWER, POST_ANSWER, TIME_PLAYED, COUNT };
    static constexpr std::array<std::string_view, COUNT> COLUMNS = {
        "id", "date", "session_id", "chapter", "user_id", "question", "pre_answer", "post_answer", "time_played"};

    std::string device;
    std::filesystem::path file;
    std::size_t line = 0;  // from 1, the header being line 1
    std::array<std::string, COUNT> values;
    // A value holds `",` next to a double quote, so its line could be split into nine fields in more
    // than one way; the row holds the reading that ends each field at the first place it can.
    bool ambiguous = false;

    const std::string& operator[](Column column) const { return values[column]; }
    // "file:line", for messages.
    std::string Where() const { return file.string() + ":" + std::to_string(line); }
};

}  // namespace research
