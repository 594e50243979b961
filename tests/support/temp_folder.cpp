/*
 * Makes uniquely named folders and removes them again, opening up their permissions first.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>

fs::path MakeTempDir(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("mox-" + tag + "-XXXXXX")).string();
    // mkdtemp writes the real name over the X's in pattern.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
    return fs::path(pattern);
}

TempFolder::TempFolder(const std::string& tag) : path(fs::canonical(MakeTempDir(tag))) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Each folder is opened up before the increment that descends into it; links are skipped
    // because the change would follow them to their targets.
    for (auto it = fs::recursive_directory_iterator(path, fs::directory_options::none, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}
