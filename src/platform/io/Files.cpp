#include "platform/io/Files.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Autoryn
{
namespace fs = std::filesystem;

namespace
{
[[noreturn]] void FailOn(std::string_view action, const fs::path& file)
{
    const std::error_code reason(errno, std::generic_category());
    Fail("Cannot {} {}: {}", action, file.string(), reason.message());
}

class OpenFile
{
public:
    OpenFile(const fs::path& file, int flags) : OpenFile(::open(file.c_str(), flags | O_CLOEXEC, 0600), file) {}

    OpenFile(int descriptor, const fs::path& file) : _file(file), _descriptor(descriptor)
    {
        if (_descriptor < 0)
            FailOn("open", _file);
    }

    OpenFile(const OpenFile&) = delete;
    ~OpenFile() { ::close(_descriptor); }

    std::string ReadAll() const
    {
        // Sized to the file, so that what is read holds no more memory than it needs; it may still grow or shrink.
        std::string bytes;
        if (struct stat status = {}; ::fstat(_descriptor, &status) == 0 && status.st_size > 0)
            bytes.reserve(static_cast<std::size_t>(status.st_size));
        char buffer[1 << 16];
        for (ssize_t count = 0; (count = ::read(_descriptor, buffer, sizeof buffer)) != 0;)
        {
            if (count > 0)
                bytes.append(buffer, count);
            else if (errno != EINTR)
                FailOn("read", _file);
        }
        return bytes;
    }

    void WriteAll(std::string_view bytes) const
    {
        while (!bytes.empty())
        {
            if (const ssize_t count = ::write(_descriptor, bytes.data(), bytes.size()); count >= 0)
                bytes.remove_prefix(count);
            else if (errno != EINTR)
                FailOn("write", _file);
        }
    }

    void Sync() const
    {
        // Some file systems cannot sync a folder.
        if (::fsync(_descriptor) != 0 && errno != EINVAL)
            FailOn("sync", _file);
    }

private:
    fs::path _file;
    int _descriptor;
};

fs::path MakeFolderOf(const fs::path& file)
{
    const fs::path folder = fs::absolute(file).parent_path();
    fs::create_directories(folder);
    return folder;
}

struct DataFolderState
{
    fs::path Path;
    std::optional<TemporaryFolder> Fallback;
};

Global<DataFolderState> dataFolder;
}

std::string ReadFile(const fs::path& file)
{
    return OpenFile(file, O_RDONLY).ReadAll();
}

std::optional<DateTime> LastWriteTime(const fs::path& file)
{
    struct stat status = {};
    if (::stat(file.c_str(), &status) != 0)
        return std::nullopt;
    return DateTime::FromUnixSeconds(status.st_mtim.tv_sec) + TimeSpan::FromTicks(status.st_mtim.tv_nsec / 100);
}

void WriteFileAtomically(const fs::path& file, std::string_view bytes)
{
    const fs::path folder = MakeFolderOf(file);
    std::string draftName = file.string() + ".XXXXXX";
    const OpenFile draft(::mkostemp(draftName.data(), O_CLOEXEC), file);
    const ScopeExit removeDraft([&] { ::unlink(draftName.c_str()); });

    draft.WriteAll(bytes);
    draft.Sync();
    if (::rename(draftName.c_str(), file.c_str()) != 0)
        FailOn("replace", file);
    OpenFile(folder, O_RDONLY | O_DIRECTORY).Sync();
}

void RemoveDrafts(const fs::path& file)
{
    // A draft is the file's name, a dot and the six letters or digits that mkostemp chose.
    const std::string prefix = file.filename().string() + ".";
    const auto isDraft = [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        return name.size() == prefix.size() + 6 && name.starts_with(prefix) && entry.is_regular_file() &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                           [](unsigned char letter) { return std::isalnum(letter) != 0; });
    };
    std::vector<fs::path> drafts;
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), missing))
        if (isDraft(entry))
            drafts.push_back(entry.path());
    for (const fs::path& draft : drafts)
        fs::remove(draft, missing);
}

void AppendLineCapped(const fs::path& file, std::string_view line, size_t maxBytes)
{
    std::error_code missing;
    const auto size = fs::file_size(file, missing);
    if (missing)
        MakeFolderOf(file);
    else if (size + line.size() >= maxBytes)
        fs::rename(file, file.string() + ".old");
    OpenFile(file, O_WRONLY | O_CREAT | O_APPEND).WriteAll(std::string(line) + '\n');
}

TemporaryFolder::TemporaryFolder()
{
    std::string name = (fs::temp_directory_path() / "autoryn-XXXXXX").string();
    if (!::mkdtemp(name.data()))
        FailOn("create", name);
    _path = name;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    fs::remove_all(_path, ignored);
}

const fs::path& DataFolder::Path()
{
    if (dataFolder->Path.empty())
        dataFolder->Path = dataFolder->Fallback.emplace().Path();
    return dataFolder->Path;
}

void DataFolder::Set(fs::path folder)
{
    dataFolder->Path = std::move(folder);
}

fs::path DataFolder::Default()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "autoryn";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/autoryn";
}
}
