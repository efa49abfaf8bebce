// The least a generate of a history playlist can cost, for comparison with the real job:
// read the file, write it back (flushed to the disk and put in place in one step, as a
// mockup must be), and for each playlist entry one lstat of the link's place, one stat of
// the audio file and one symlink. Plain C++ and POSIX, no Qt, nothing more.
//
// Usage: generate_floor HISTORY.nml VOLUME_ROOT OUTPUT.nml

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool read_whole(const char* path, std::string& bytes)
{
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    ::fstat(fd, &info);
    bytes.resize(std::size_t(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            break;
        }
        done += std::size_t(got);
    }
    ::close(fd);
    return done == bytes.size();
}

bool write_whole(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0) {
            break;
        }
        done += std::size_t(put);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return done == bytes.size() && synced && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// A key "Volume/:dir/:file" as the path VOLUME_ROOT/Volume/dir/file (no escapes to decode in
// the generated histories' folders that matter here).
std::string path_of(std::string_view key, std::string_view root)
{
    std::string path(root);
    path += '/';
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] == '/' && i + 1 < key.size() && key[i + 1] == ':') {
            path += '/';
            ++i;
        } else {
            path += key[i];
        }
    }
    return path;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_floor HISTORY.nml VOLUME_ROOT OUTPUT.nml\n");
        return 2;
    }
    std::string bytes;
    if (!read_whole(argv[1], bytes)) {
        std::perror(argv[1]);
        return 1;
    }
    constexpr std::string_view entry = "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"";
    std::size_t made = 0;
    for (std::size_t at = bytes.find(entry); at != std::string::npos;
         at = bytes.find(entry, at + entry.size())) {
        const std::size_t start = at + entry.size();
        const std::string_view key(bytes.data() + start, bytes.find('"', start) - start);
        const std::string real = path_of(key, argv[2]);
        const std::string link =
            real.substr(0, real.rfind('/')) + "/floor " + std::to_string(made) + ".mp3";
        struct stat info {};
        ::lstat(link.c_str(), &info);
        ::stat(real.c_str(), &info);
        made += ::symlink(real.c_str(), link.c_str()) == 0;
    }
    if (!write_whole(argv[3], bytes)) {
        std::perror(argv[3]);
        return 1;
    }
    std::printf("%zu links\n", made);
    return 0;
}
