/*
 * Builds the temp folder tree a test platform lives in and removes it again. The uniquely named
 * root comes first, then the data and assets folders inside it.
 */
#include "engine/platform/FakePlatform.h"

#include <cerrno>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "engine/base/Errors.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

fs::path MakeUniqueFolder() {
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    if (error) {
        throw InvalidOperationError("the system temp folder cannot be found (" + error.message() +
                                    "); set TMPDIR to a writable folder");
    }
    // mkdtemp overwrites the six X's in place, so it needs this writable string, which afterwards
    // holds the real folder's path.
    std::string pattern = (base / "crossway-fake-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw InvalidOperationError("a temp folder cannot be made in " + base.string() + " (" +
                                    std::error_code(errno, std::generic_category()).message() +
                                    "); set TMPDIR to a writable folder");
    }
    return pattern;
}

}  // namespace

FakePlatform::FakePlatform() : root_(MakeUniqueFolder()), assets_(root_ / "assets") {
    try {
        CreateFolder(root_ / "data");
        CreateFolder(assets_);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the root is removed here. The
        // error_code overload keeps a failed removal from replacing the original exception.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
        throw;
    }
}

FakePlatform::~FakePlatform() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path FakePlatform::AppDataPath() const {
    const fs::path folder = root_ / "data";
    CreateFolder(folder);
    return folder;
}

}  // namespace engine
