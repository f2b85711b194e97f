/*
 * Pins the short names TypeName and MethodName give: namespaces, enclosing classes and template
 * arguments are dropped, for members and static functions alike. The static_asserts check this
 * while compiling; the one runtime test repeats two of the cases so that a test run lists them.
 */
#include "engine/data/TypeName.h"

#include <gtest/gtest.h>

#include <map>

namespace outer::inner {
struct Screen {
    void Open() {}
    int Count(int) const { return 0; }
};
template <class T>
struct Box {
    void Fill() {}
};
}  // namespace outer::inner
struct Plain {
    static void Reset() {}
};

namespace engine {
namespace {

// Checked by the compiler: a name that came out wrong does not build.
static_assert(TypeName<outer::inner::Screen>() == "Screen");
static_assert(TypeName<Plain>() == "Plain");
// The argument holds a comma and nested brackets, yet only Box may remain.
static_assert(TypeName<outer::inner::Box<std::map<int, Plain>>>() == "Box");
static_assert(MethodName<&outer::inner::Screen::Open>() == "Open");
static_assert(MethodName<&outer::inner::Screen::Count>() == "Count");
static_assert(MethodName<&outer::inner::Box<Plain>::Fill>() == "Fill");
static_assert(MethodName<&Plain::Reset>() == "Reset");

TEST(TypeNameTest, NamesComeFromTheCodeWithoutNamespacesOrTemplateArguments) {
    EXPECT_EQ(TypeName<outer::inner::Screen>(), "Screen");
    EXPECT_EQ(MethodName<&outer::inner::Box<Plain>::Fill>(), "Fill");
}

}  // namespace
}  // namespace engine
