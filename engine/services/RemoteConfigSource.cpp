/*
 * Fetches the text of a configuration document from a regular file, a loopback HTTP server or a
 * scripted answer, and keeps one activated document in a database table. MakeRemoteConfigSource
 * turns a location string into a file or HTTP source, and the caller then gets a result from Read:
 * either ok with the body, or an error text that names the cause. The body is not parsed as JSON
 * at this stage. Read blocks, so it is meant to run beside the thread that calls Cancel; the two
 * share a cancel flag, which Read tests but does not clear. The cache creates its table on each
 * use, so Load and Save may come in either order.
 */
#include "engine/services/RemoteConfigSource.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/store/Database.h"

namespace Engine {

// ---------------------------------------------------------------- file

FileConfigSource::FileConfigSource(std::filesystem::path path, bool missingIsEmpty)
    : _path(std::move(path)), _missingIsEmpty(missingIsEmpty) {}

// Checks the path before opening it and the descriptor after, then reads up to the end of file
// within limits on size and time. The descriptor is closed on each way out after the open.
RemoteFetchResult FileConfigSource::Read() {
    RemoteFetchResult result;
    const std::string name = _path.string();
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        if (errno == ENOENT && _missingIsEmpty) {
            result.ok = true;
            result.body = "{}";
        } else {
            result.error = "cannot read " + name + ": " + std::strerror(errno);
        }
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = "cannot read " + name + ": not a regular file";
        return result;
    }
    // Non-blocking, so that a file swapped for a FIFO after the check still cannot hold the read.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.error = "cannot read " + name + ": " + std::strerror(errno);
        return result;
    }
    // Usable once fd is open, since it closes it. Callers build the text from errno as the
    // argument, before close can change errno.
    auto fail = [&](std::string why) {
        ::close(fd);
        result.error = "cannot read " + name + ": " + why;
        return result;
    };
    // The path may name another file by the time it is opened, so the type is checked again on the
    // descriptor itself. This also refreshes the size tested next.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail("not a regular file");
    // Refuses a large file before reading any of it. The loop tests the size again because the
    // file can grow meanwhile; a document of exactly MaxDocumentBytes passes both tests.
    if (static_cast<std::uintmax_t>(info.st_size) > MaxDocumentBytes)
        return fail("larger than " + std::to_string(MaxDocumentBytes) + " bytes");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(MaxReadSeconds);
    std::string body;
    char buffer[1 << 16];
    while (true) {
        // Cancellation and the deadline are looked at between reads, so at most one 64 KiB read
        // separates a Cancel from its effect here.
        if (_cancelled.load()) return fail("cancelled");
        if (std::chrono::steady_clock::now() > deadline) return fail("timed out");
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // Neither error is final: the read is tried again, and the tests at the top of the
            // loop bound the retries.
            if (errno == EINTR || errno == EAGAIN) continue;
            return fail(std::strerror(errno));
        }
        body.append(buffer, static_cast<std::size_t>(n));
        if (body.size() > MaxDocumentBytes)
            return fail("larger than " + std::to_string(MaxDocumentBytes) + " bytes");
    }
    ::close(fd);
    result.ok = true;
    result.body = std::move(body);
    return result;
}

// ---------------------------------------------------------------- http

namespace {

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1") return true;
    in_addr v4{};
    return inet_pton(AF_INET, host.c_str(), &v4) == 1 && (ntohl(v4.s_addr) >> 24) == 127;
}

// Decodes a body sent with "Transfer-Encoding: chunked"; false when it is cut short or malformed.
bool DecodeChunked(const std::string& in, std::string& out) {
    // Each chunk is a hexadecimal size line, that many bytes, and a line end. For
    // "5\r\nhello\r\n0\r\n\r\n" the first size line ends at 1, the data starts at 3, and pos moves
    // to 3 + 5 + 2 = 10, where the size 0 ends the body.
    size_t pos = 0;
    out.clear();
    while (true) {
        const size_t lineEnd = in.find("\r\n", pos);
        if (lineEnd == std::string::npos) return false;
        size_t size = 0;
        // stoul stops at the first character that is not a hex digit, so an extension such as
        // "5;name=x" still gives 5. A line without a number, or with one too large, throws.
        try {
            size = std::stoul(in.substr(pos, lineEnd - pos), nullptr, 16);
        } catch (const std::exception&) {
            return false;
        }
        pos = lineEnd + 2;
        if (size == 0) return true;
        // append would quietly take fewer bytes when the input ends early, so the length is
        // compared first to report the cut.
        if (pos + size > in.size()) return false;
        out.append(in, pos, size);
        pos += size + 2;
    }
}

// tolower is undefined for negative values other than EOF, hence the cast through unsigned char.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

HttpConfigSource::HttpConfigSource(std::string url, double timeoutSeconds)
    : _url(std::move(url)), _timeoutSeconds(timeoutSeconds) {}

bool HttpConfigSource::Parse(std::string_view url, std::string& host, int& port, std::string& path,
                             std::string& error) {
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme) {
        error = "not an http:// URL: " + std::string(url);
        return false;
    }
    std::string_view rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    // Without a slash the authority is the whole rest, and the path becomes "/" because a request
    // line cannot have an empty one.
    std::string_view authority = rest.substr(0, slash);
    path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    port = 80;
    bool hasPort = false;
    std::string_view portText;
    // An IPv6 address contains colons itself, so brackets mark where it ends. In "[::1]:8080" the
    // bracket closes at 4, the host is the 3 characters from 1, and the port text starts at 6.
    // Anything but a colon after the bracket is refused.
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos ||
            (close + 1 < authority.size() && authority[close + 1] != ':')) {
            error = "bad host in URL: " + std::string(url);
            return false;
        }
        host = std::string(authority.substr(1, close - 1));
        hasPort = close + 1 < authority.size();
        if (hasPort) portText = authority.substr(close + 2);
    } else {
        const size_t colon = authority.find(':');
        host = std::string(authority.substr(0, colon));
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
    }
    if (hasPort) {
        int value = 0;
        bool digits = !portText.empty() && portText.size() <= 5;
        for (char c : portText) {
            if (c < '0' || c > '9')
                digits = false;
            else
                value = value * 10 + (c - '0');
        }
        // A colon promises a port: "localhost:" and "localhost:0" are refused, while
        // "localhost:00080" gives 80.
        if (!digits || value <= 0 || value > 65535) {
            error = "bad port in URL: " + std::string(url);
            return false;
        }
        port = value;
    }
    if (!IsLoopbackHost(host)) {
        error = "only a server on this machine (127.0.0.1, ::1 or localhost) is allowed: " + std::string(url);
        return false;
    }
    return true;
}

// Runs one GET over a non-blocking socket, collects everything until the server closes, and then
// takes the answer apart. The URL is parsed here as well because the constructor stores it
// unchecked.
RemoteFetchResult HttpConfigSource::Read() {
    RemoteFetchResult result;
    if (_cancelled.load()) {
        result.error = _url + ": cancelled";
        return result;
    }
    std::string host, path, error;
    int port = 0;
    if (!Parse(_url, host, port, path, error)) {
        result.error = error;
        return result;
    }
    // Parse lets through "localhost", "::1" and 127.x.x.x, so this comparison alone settles the
    // address family, and the inet_pton below gets text that has already been accepted.
    const bool v6 = host == "::1";
    sockaddr_storage address{};
    socklen_t addressSize = 0;
    if (v6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&address);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        a->sin6_addr = in6addr_loopback;
        addressSize = sizeof(sockaddr_in6);
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&address);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        if (host == "localhost")
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        else
            inet_pton(AF_INET, host.c_str(), &a->sin_addr);
        addressSize = sizeof(sockaddr_in);
    }
    const int fd = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        result.error = _url + ": cannot open a socket: " + std::strerror(errno);
        return result;
    }
    const int timeoutMs = static_cast<int>(_timeoutSeconds * 1000.0);
    // Waits for `events` on the socket in short slices, so that Cancel is noticed; false on time-out,
    // cancellation or error.
    auto wait = [&](short events) {
        // The limit applies to one wait and starts afresh at the next: 2.5 seconds gives 25 slices
        // of 100 ms, and 0 or less fails without polling. An interrupted poll uses up a slice. A
        // hang-up or socket error counts as ready, so that the caller's next socket call can
        // report the real cause.
        for (int waited = 0; waited < timeoutMs && !_cancelled.load(); waited += 100) {
            pollfd p{fd, events, 0};
            const int n = poll(&p, 1, 100);
            if (n < 0 && errno != EINTR) return false;
            if (n == 1) return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        }
        return false;
    };
    auto fail = [&](std::string why) {
        close(fd);
        result.ok = false;
        result.error = _url + ": " + why;
        return result;
    };
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), addressSize) != 0) {
        // A non-blocking connect normally returns EINPROGRESS. The socket turns writable when the
        // attempt ends, whether it worked or not, so SO_ERROR must be read to tell the two apart.
        if (errno != EINPROGRESS) return fail(std::string("cannot connect: ") + std::strerror(errno));
        if (!wait(POLLOUT)) return fail("cannot connect: timed out");
        int soError = 0;
        socklen_t len = sizeof(soError);
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        if (soError != 0) return fail(std::string("cannot connect: ") + std::strerror(soError));
    }
    // The Host header puts IPv6 in brackets and leaves out the default port: "[::1]:8080", but
    // plain "localhost" for port 80.
    const std::string hostHeader = (v6 ? "[::1]" : host) + (port == 80 ? "" : ":" + std::to_string(port));
    // "Connection: close" matters to the receive loop, which takes the server's closing of the
    // connection as the end of the answer.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: " + hostHeader +
                                "\r\nAccept: application/json\r\nConnection: close\r\n\r\n";
    size_t sent = 0;
    while (sent < request.size()) {
        // send may take just part of the request, so sent marks where to go on. MSG_NOSIGNAL turns
        // a connection closed by the server into an EPIPE error; the default SIGPIPE would end the
        // process.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait(POLLOUT)) return fail("cannot send the request: timed out");
        } else if (n < 0 && errno != EINTR) {
            return fail(std::string("cannot send the request: ") + std::strerror(errno));
        }
    }
    std::string response;
    char buffer[4096];
    // Bounds the answer as a whole. The limit in wait restarts whenever data arrives, so a server
    // sending a byte now and then would otherwise hold the read for very long.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(MaxReadSeconds);
    constexpr size_t MaxHeaderBytes = 64 * 1024;
    while (true) {
        if (std::chrono::steady_clock::now() > deadline) return fail("no complete answer: timed out");
        const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n > 0) {
            response.append(buffer, static_cast<size_t>(n));
            // The raw answer is measured, headers and chunk framing included, so 64 KiB is allowed
            // on top of the document limit.
            if (response.size() > MaxDocumentBytes + MaxHeaderBytes)
                return fail("the answer is larger than " + std::to_string(MaxDocumentBytes) + " bytes");
        } else if (n == 0) {
            break;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!wait(POLLIN)) return fail("no answer: timed out");
        } else if (errno != EINTR) {
            return fail(std::string("cannot read the answer: ") + std::strerror(errno));
        }
    }
    close(fd);

    const size_t headerEnd = response.find("\r\n\r\n");
    if (headerEnd == std::string::npos) {
        result.error = _url + ": the answer is not HTTP";
        return result;
    }
    std::istringstream head(response.substr(0, headerEnd));
    std::string statusLine;
    std::getline(head, statusLine);
    int status = 0;
    if (statusLine.rfind("HTTP/", 0) != 0 || statusLine.find(' ') == std::string::npos) {
        result.error = _url + ": the answer is not HTTP";
        return result;
    }
    // For "HTTP/1.1 200 OK" the text after the first space is "200 OK", and stoi stops after 200.
    // It throws when no number follows the space.
    try {
        status = std::stoi(statusLine.substr(statusLine.find(' ') + 1));
    } catch (const std::exception&) {
        result.error = _url + ": the answer is not HTTP";
        return result;
    }
    // Redirects are not followed, and other success codes such as 204 are failures too.
    if (status != 200) {
        result.error = _url + ": the server answered " + std::to_string(status);
        return result;
    }
    bool chunked = false;
    // Stays -1 when the server sends no length; the body is then whatever came before the
    // connection closed.
    long contentLength = -1;
    for (std::string line; std::getline(head, line);) {
        // getline splits at the line feed and leaves the carriage return on the line. Header names
        // are compared in lower case because HTTP does not distinguish case in them.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ')
            value.erase(0, 1);
        if (name == "transfer-encoding" && Lower(value).find("chunked") != std::string::npos) chunked = true;
        if (name == "content-length") contentLength = std::strtol(value.c_str(), nullptr, 10);
    }
    std::string body = response.substr(headerEnd + 4);
    // Chunked framing takes precedence over Content-Length, since the bytes received then include
    // size lines that must be removed.
    if (chunked) {
        std::string decoded;
        if (!DecodeChunked(body, decoded)) {
            result.error = _url + ": the answer was cut short";
            return result;
        }
        body = std::move(decoded);
    } else if (contentLength >= 0) {
        // Fewer bytes than announced means the connection ended early. Extra bytes are dropped:
        // with a length of 2, "{}\n" becomes "{}".
        if (body.size() < static_cast<size_t>(contentLength)) {
            result.error = _url + ": the answer was cut short";
            return result;
        }
        body.resize(static_cast<size_t>(contentLength));
    }
    result.ok = true;
    result.body = std::move(body);
    return result;
}

// Closes nothing itself, so the descriptor stays owned by Read. A Read that is waiting on the
// socket sees the flag after its current slice, about 100 ms at most.
void HttpConfigSource::Cancel() {
    _cancelled.store(true);
}

// ---------------------------------------------------------------- scripted

ScriptedConfigSource::ScriptedConfigSource(std::string document) {
    _answer.ok = true;
    _answer.body = std::move(document);
}

// The read is counted before it waits, so ReadCount shows a held read as started. Waiting releases
// the mutex, which lets the setters run meanwhile; the answer returned is the one in place when
// the read wakes.
RemoteFetchResult ScriptedConfigSource::Read() {
    std::unique_lock lock(_mutex);
    ++_reads;
    _wake.wait(lock, [this] { return !_held || _cancelled; });
    // Tested after the wait because either condition can end it; cancellation wins over a released
    // hold.
    if (_cancelled) return RemoteFetchResult{false, {}, "cancelled"};
    return _answer;
}

// The flag changes under the mutex, so a Read cannot test it, miss the notification and then sleep
// on. Notifying after the unlock spares the woken thread from blocking on the mutex at once.
void ScriptedConfigSource::Cancel() {
    {
        std::lock_guard lock(_mutex);
        _cancelled = true;
    }
    _wake.notify_all();
}

// Replaces the whole answer, including an earlier failure. It wakes nobody: a held Read goes on
// waiting and returns this document once released.
void ScriptedConfigSource::SetDocument(std::string document) {
    std::lock_guard lock(_mutex);
    _answer = RemoteFetchResult{true, std::move(document), {}};
}

void ScriptedConfigSource::SetFailure(std::string error) {
    std::lock_guard lock(_mutex);
    _answer = RemoteFetchResult{false, {}, std::move(error)};
}

// Notifies for both values. When the hold is switched on, a waiting Read tests its condition again
// and goes back to sleep.
void ScriptedConfigSource::SetHeld(bool held) {
    {
        std::lock_guard lock(_mutex);
        _held = held;
    }
    _wake.notify_all();
}

int ScriptedConfigSource::ReadCount() const {
    std::lock_guard lock(_mutex);
    return _reads;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<RemoteConfigSource> MakeRemoteConfigSource(std::string_view location, std::string& error) {
    if (location.empty()) {
        error = "empty remote configuration location";
        return nullptr;
    }
    // Parsing here refuses a bad URL when the source is made, not at the first fetch. The parts
    // are discarded, as Read parses the URL again.
    if (location.rfind("http://", 0) == 0) {
        std::string host, path;
        int port = 0;
        if (!HttpConfigSource::Parse(location, host, port, path, error)) return nullptr;
        return std::make_unique<HttpConfigSource>(std::string(location));
    }
    // Has its own branch so that the message can name the alternative; other schemes get the
    // general error further down.
    if (location.rfind("https://", 0) == 0) {
        error = "https is not supported, use http:// to a server on this machine: " + std::string(location);
        return nullptr;
    }
    std::string_view path = location;
    if (location.rfind("file://", 0) == 0) {
        path = location.substr(7);
        // file://localhost/PATH names the same file as file:///PATH.
        if (path.rfind("localhost/", 0) == 0) path = path.substr(9);
        if (path.empty() || path.front() != '/') {
            error = "a file:// URL needs an absolute path: " + std::string(location);
            return nullptr;
        }
    } else if (location.find("://") != std::string_view::npos) {
        error = "unsupported remote configuration URL: " + std::string(location);
        return nullptr;
    }
    // A location given explicitly must exist, so a missing file is a failed read and not an empty
    // document.
    return std::make_unique<FileConfigSource>(std::filesystem::path(path), false);
}

// ---------------------------------------------------------------- cache

DatabaseConfigCache::DatabaseConfigCache(std::function<Database&()> database)
    : _database(std::move(database)) {}

// Asks the callback for the database at each use instead of keeping a reference, and IF NOT EXISTS
// makes the repeated creation harmless.
Database& DatabaseConfigCache::Open() {
    Database& database = _database();
    database.Execute(
        "CREATE TABLE IF NOT EXISTS remote_config (name TEXT PRIMARY KEY NOT NULL, document TEXT NOT NULL)");
    return database;
}

// Returns empty text when nothing has been saved yet. The column is copied into document before
// the statement is reset.
std::string DatabaseConfigCache::Load() {
    Statement& select = Open().Prepare("SELECT document FROM remote_config WHERE name = 'activated'");
    std::string document;
    if (select.Step()) document = select.Text(0);
    select.Reset();
    return document;
}

// Inserts the row the first time and overwrites it afterwards, so one activated document is kept.
// The conflict clause depends on name being the primary key. Binding the document as a parameter
// means quotes in the JSON need no escaping.
void DatabaseConfigCache::Save(std::string_view document) {
    Open()
        .Prepare(
            "INSERT INTO remote_config (name, document) VALUES ('activated', ?1) "
            "ON CONFLICT(name) DO UPDATE SET document = excluded.document")
        .Bind(1, document)
        .Run("save the activated remote configuration");
}

}  // namespace Engine
