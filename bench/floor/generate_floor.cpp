// The least a generate of a history playlist can cost while it keeps the tool's promises,
// for comparison with the real job: read the file; for each playlist entry one lstat of the
// link's place, one stat of the audio file, one line in the run's journal and one in the
// ledger (under the ledger's lock), each written before its link, and one symlink; then the
// mockup, its names and its record each written whole, flushed to the disk and put in place
// in one step, the ledger written anew the same way, and the journal removed. Plain C++ and
// POSIX, no Qt, no check of the mockup, nothing more.
//
// Usage: generate_floor HISTORY.nml VOLUME_ROOT OUTPUT.nml LEDGER_FOLDER

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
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

bool write_line(int fd, const std::string& line)
{
    return ::write(fd, line.data(), line.size()) == ssize_t(line.size());
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: generate_floor HISTORY.nml VOLUME_ROOT OUTPUT.nml LEDGER_FOLDER\n");
        return 2;
    }
    const std::string output = argv[3];
    const std::string ledger_folder = argv[4];
    std::string bytes;
    if (!read_whole(argv[1], bytes)) {
        std::perror(argv[1]);
        return 1;
    }
    const std::string journal_path = output + ".links.tsv.unfinished";
    const int journal = ::open(journal_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int lock = ::open((ledger_folder + "/links.lock").c_str(), O_RDWR | O_CREAT, 0600);
    const int ledger =
        ::open((ledger_folder + "/links.tsv").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (journal < 0 || lock < 0 || ledger < 0) {
        std::perror("generate_floor");
        return 1;
    }
    constexpr std::string_view entry = "<ENTRY><PRIMARYKEY TYPE=\"TRACK\" KEY=\"";
    std::string names, record;
    std::size_t made = 0;
    for (std::size_t at = bytes.find(entry); at != std::string::npos;
         at = bytes.find(entry, at + entry.size())) {
        const std::size_t start = at + entry.size();
        const std::string_view key(bytes.data() + start, bytes.find('"', start) - start);
        const std::string real = path_of(key, argv[2]);
        const std::size_t slash = real.rfind('/');
        const std::string name = "floor " + std::to_string(made) + ".mp3";
        const std::string link = real.substr(0, slash) + '/' + name;
        struct stat info {};
        ::lstat(link.c_str(), &info);
        ::stat(real.c_str(), &info);
        const std::string line = real.substr(0, slash) + '\t' + name + '\t' + real + '\n';
        ::flock(lock, LOCK_EX);
        const bool listed = write_line(journal, line) && write_line(ledger, output + '\t' + line);
        ::flock(lock, LOCK_UN);
        if (!listed) {
            std::perror(journal_path.c_str());
            return 1;
        }
        if (::symlink(real.c_str(), link.c_str()) == 0) {
            ++made;
            names += name;
            names += '\n';
            record += line;
        }
    }
    std::string ledger_text;
    for (std::size_t at = 0; at < record.size();) {
        const std::size_t end = record.find('\n', at) + 1;
        ledger_text += output + '\t';
        ledger_text.append(record, at, end - at);
        at = end;
    }
    ::close(ledger);
    ::close(journal);
    const std::string stem = output.substr(0, output.rfind('.'));
    if (!write_whole(output, bytes) || !write_whole(stem + ".fakenames.txt", names) ||
        !write_whole(stem + ".links.tsv", record)) {
        std::perror(argv[3]);
        return 1;
    }
    ::flock(lock, LOCK_EX);
    const bool settled = write_whole(ledger_folder + "/links.tsv", ledger_text);
    ::flock(lock, LOCK_UN);
    ::close(lock);
    if (!settled || ::unlink(journal_path.c_str()) != 0) {
        std::perror(ledger_folder.c_str());
        return 1;
    }
    std::printf("%zu links\n", made);
    return 0;
}
