// Folders and files made beneath a folder held open, one component at a
// time and never through a link, so that whatever the tree becomes while
// the tool runs, nothing is made outside that folder.
#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

// The folder at path, made when it is absent, held open while it lives.
// Throws PackError unless it is a folder that holds nothing.
class EmptyFolder {
public:
    explicit EmptyFolder(const std::string& path);
    ~EmptyFolder();
    EmptyFolder(const EmptyFolder&) = delete;
    EmptyFolder& operator=(const EmptyFolder&) = delete;

    // components: the relative path, host names. Each throws PackError
    // naming the path, also when a component on the way is a link.
    void MakeFolder(const std::vector<std::string>& components) const;
    // A new file (never an existing one), open for writing.
    int CreateFile(const std::vector<std::string>& components, mode_t mode) const;

private:
    // The folder that holds the last component, open; the caller closes it.
    int OpenParent(const std::vector<std::string>& components) const;

    std::string path;
    int fd;
};

// The relative path for messages: the components joined with '/'.
std::string Joined(const std::vector<std::string>& components);
