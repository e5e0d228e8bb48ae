/*
 * Drives a remote configuration service from a fetched document to the values a game reads, then
 * tests the sources that deliver such documents. In the service tests a document passes through a
 * fetch and then a separate activation, and reads fall back to the defaults where it gives nothing
 * usable. Answers arrive through callbacks while the world is stepped, so a test has to keep
 * stepping until its callback has run. The source tests need no world: they build a source, mostly
 * call Read on it directly, and check the result against files and loopback sockets they set up
 * themselves.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/core/Console.h"
#include "engine/core/Log.h"
#include "engine/services/Reachability.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/RemoteConfigSource.h"
#include "engine/store/StoreService.h"
#include "tests/engine/services/ServicesTestUtil.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Steps `world` (with short real pauses, so worker threads can answer) until `done` or a cap.
template <class P>
bool StepUntil(Engine::World& world, P done, int frames = 3000) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // default cap of 3000 frames is 50 s of world time and at least 3 s of real sleep, which
    // bounds a wait whose callback never comes.
    for (int i = 0; i < frames && !done(); ++i) {
        world.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int CountContaining(const Engine::LogCapture& log, std::string_view text) {
    int n = 0;
    for (const auto& line : log.Lines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The JSON types matter, since fetched values are judged against them: a float, an integer, a
// boolean and a string. Writing 6 instead of 6.0 would turn "speed" into an integer default.
const json Defaults = {{"speed", 6.0}, {"count", 3}, {"flag", true}, {"order", "1,2"}};

class RemoteServiceTest : public ::testing::Test {
protected:
    // Binding the service here relies on world being declared before it, so that it is already
    // built. The stepping puts the defaults in force before a test body begins.
    RemoteServiceTest() : service(world.Get<Engine::RemoteConfigService>()) {
        bool set = false;
        service.SetDefaultsAsync(Defaults, [&] { set = true; });
        StepUntil(world, [&] { return set; });
    }
    // Fetches and activates; returns the fetch task.
    Engine::RemoteFetchTask FetchAndActivate() {
        // The optional tells "no answer yet" apart from a failed task, so the wait ends on either
        // outcome.
        std::optional<Engine::RemoteFetchTask> task;
        service.FetchAsync(0.0, [&](const Engine::RemoteFetchTask& t) { task = t; });
        EXPECT_TRUE(StepUntil(world, [&] { return task.has_value(); }));
        // Activation runs after a failed fetch too, which lets the failure tests check that it
        // brings nothing in. The flag records that the callback ran, not whether anything was
        // activated.
        bool activated = false;
        service.ActivateAsync([&](bool) { activated = true; });
        EXPECT_TRUE(StepUntil(world, [&] { return activated; }));
        return task.value_or(Engine::RemoteFetchTask{});
    }
    void UseDocument(std::string text) {
        auto source = std::make_unique<Engine::ScriptedConfigSource>(std::move(text));
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The service then owns the source, so the pointer is good only while the service keeps
        // that source.
        scripted = source.get();
        service.SetSource(std::move(source));
    }

    Engine::World world;
    Engine::RemoteConfigService& service;
    Engine::ScriptedConfigSource* scripted = nullptr;
};

TEST_F(RemoteServiceTest, TypedReadsFollowTheDefaultsTypes) {
    // The document mixes types on purpose: numbers and a boolean arrive as text, and a text value
    // arrives as a number. 5000000000 does not fit 32 bits, so a narrower read of "count" would
    // show. "extra" has no default and still reads as remote.
    UseDocument(R"({"speed":"7.5","count":"5000000000","flag":"no","order":501,"extra":"x"})");
    ASSERT_TRUE(FetchAndActivate().succeeded);
    EXPECT_EQ(service.GetValue("speed").DoubleValue(), 7.5);
    EXPECT_EQ(service.GetValue("count").LongValue(), 5000000000);
    EXPECT_FALSE(service.GetValue("flag").BooleanValue());
    EXPECT_EQ(service.GetValue("order").StringValue(), "501");
    EXPECT_EQ(service.GetValue("extra").source, Engine::RemoteValueSource::Remote);
    EXPECT_EQ(service.GetValue("missing").source, Engine::RemoteValueSource::Static);
}

TEST_F(RemoteServiceTest, WrongTypesAreLoggedOnceAndKeepTheDefault) {
    Engine::LogCapture log;
    // Each of the first four values clashes with its default: a word for a number, a fraction for
    // an integer, an unknown word for a boolean, an array for text.
    UseDocument(R"({"speed":"fast","count":2.5,"flag":"maybe","order":[1],"big":1})");
    FetchAndActivate();
    struct Case {
        const char* key;
        const char* defaultText;
    };
    for (const Case& c :
         {Case{"speed", "6.0"}, Case{"count", "3"}, Case{"flag", "true"}, Case{"order", "1,2"}}) {
        const Engine::RemoteConfigValue value = service.GetValue(c.key);
        EXPECT_EQ(value.source, Engine::RemoteValueSource::Default) << c.key;
        EXPECT_EQ(value.text, c.defaultText) << c.key;
        // Reads the key a second time, so the count below also proves that a repeated read adds no
        // further log line.
        service.GetValue(c.key);
        EXPECT_EQ(CountContaining(log, std::string("'") + c.key + "'"), 1) << c.key;
    }
}

TEST_F(RemoteServiceTest, MalformedDocumentFailsTheFetchAndIsLoggedOnce) {
    Engine::LogCapture log;
    // The closing brace is missing. Fetching this same text twice must fail twice but log one
    // line.
    UseDocument(R"({"count": 9)");
    EXPECT_FALSE(FetchAndActivate().succeeded);
    EXPECT_FALSE(FetchAndActivate().succeeded);
    EXPECT_EQ(CountContaining(log, "not a JSON object"), 1);
    EXPECT_EQ(service.GetValue("count").text, "3");

    UseDocument("[1,2]");  // valid JSON, but not an object
    EXPECT_FALSE(FetchAndActivate().succeeded);
    EXPECT_EQ(service.GetValue("count").source, Engine::RemoteValueSource::Default);
}

// A document nested far too deep is refused before parsing, as a fetched document and as a console
// value; the values in force stay.
TEST_F(RemoteServiceTest, DeeplyNestedDocumentsAreRefused) {
    Engine::LogCapture log;
    // The brackets are balanced, so the wrapped text is valid JSON and its depth is the sole
    // reason to refuse it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    UseDocument("{\"count\": " + deep + "}");
    EXPECT_FALSE(FetchAndActivate().succeeded);
    EXPECT_EQ(CountContaining(log, "nested deeper than"), 1);
    EXPECT_EQ(service.GetValue("count").text, "3");
    // The fallback for a missing "ok" is true, so an answer without that field fails the check
    // instead of passing as a refusal.
    const json answer = world.Get<Engine::Console>().ExecuteJson("remote count " + deep);
    EXPECT_FALSE(answer.value("ok", true));
    // Ordinary nesting is fine.
    UseDocument(R"({"count": 4, "extra": [[[{"a": [1]}]]]})");
    // That document is six levels deep: the outer object, three arrays, an object and an array.
    EXPECT_TRUE(FetchAndActivate().succeeded);
    EXPECT_EQ(service.GetValue("count").LongValue(), 4);
}

// A validator refuses a whole document: nothing of it is activated or kept, the last good values stay;
// values kept from an earlier launch that it refuses give way to the defaults.
TEST_F(RemoteServiceTest, RefusedDocumentsLeaveTheLastGoodValues) {
    Engine::LogCapture log;
    UseDocument(R"({"count": 5, "order": "7"})");
    ASSERT_TRUE(FetchAndActivate().succeeded);
    // A validator returns its reason for refusing, and an empty string accepts. A document without
    // "order" is refused just like one where it is empty.
    service.SetValidator(
        [](const json& d) -> std::string { return d.value("order", "") == "" ? "order is empty" : ""; });
    UseDocument(R"({"count": 9, "order": ""})");
    FetchAndActivate();
    EXPECT_EQ(CountContaining(log, "is refused (order is empty)"), 1);
    // The 9 would be acceptable by itself, but it came with an empty "order", so the earlier 5
    // stays.
    EXPECT_EQ(service.GetValue("count").LongValue(), 5);
    EXPECT_EQ(service.GetValue("order").StringValue(), "7");

    // The next launch starts with the kept values; a validator that refuses them leaves the defaults.
    auto& next = world.Install(std::make_unique<Engine::RemoteConfigService>(world));
    EXPECT_EQ(next.GetValue("count").text, "5");
    // The kept values are already in force when this validator arrives, so setting it must check
    // them too. No defaults were given to this service here, hence the check is just that the
    // value is no longer remote.
    next.SetValidator([](const json&) -> std::string { return "no"; });
    EXPECT_NE(next.GetValue("count").source, Engine::RemoteValueSource::Remote);
}

TEST_F(RemoteServiceTest, UnansweredFetchTimesOutAndItsLateAnswerIsIgnored) {
    UseDocument(R"({"count":9})");
    scripted->SetHeld(true);
    service.SetFetchTimeout(0.25);
    std::optional<Engine::RemoteFetchTask> task;
    service.FetchAsync(0.0, [&](const Engine::RemoteFetchTask& t) { task = t; });
    // Steps up to 30 frames, 0.5 s of world time, without sleeping. The 0.25 s limit is due after
    // about 15 of them, so it has to run on stepped time rather than on the wall clock.
    for (int i = 0; i < 30 && !task; ++i)
        world.Step(1.0f / 60.0f);
    ASSERT_TRUE(task.has_value());
    EXPECT_FALSE(task->succeeded);
    EXPECT_EQ(task->error, "timed out");

    // The source answers now, after the time-out: nothing is fetched, so nothing activates.
    scripted->SetHeld(false);
    // Starts as true so that the final check proves the callback ran and reported false.
    bool activated = true;
    service.ActivateAsync([&](bool a) { activated = a; });
    StepUntil(world, [&] { return scripted->ReadCount() == 1; });
    // The condition never holds, so this runs the full 20 frames and gives the late answer time to
    // arrive and do harm if it were accepted.
    StepUntil(
        world, [] { return false; }, 20);
    EXPECT_FALSE(activated);
    EXPECT_EQ(service.GetValue("count").text, "3");

    // A later fetch reads again and succeeds.
    EXPECT_TRUE(FetchAndActivate().succeeded);
    EXPECT_EQ(service.GetValue("count").text, "9");
}

TEST_F(RemoteServiceTest, HeldSourceIsReleasedWhenTheServiceEnds) {
    UseDocument("{}");
    scripted->SetHeld(true);
    service.FetchAsync(0.0, nullptr);
    // The fixture's World destroys the service with the read still waiting; it must not hang.
}

TEST_F(RemoteServiceTest, OfflineFetchFailsWithoutReadingTheSource) {
    UseDocument(R"({"count":9})");
    world.Get<Engine::Reachability>().Force(false);
    const Engine::RemoteFetchTask task = FetchAndActivate();
    EXPECT_FALSE(task.succeeded);
    EXPECT_EQ(task.error, "no connection");
    // A count of zero shows that the connection is checked before the source is touched, not after
    // a failed read.
    EXPECT_EQ(scripted->ReadCount(), 0);
}

TEST_F(RemoteServiceTest, ConsoleOverlayIsMergedAtTheNextFetch) {
    UseDocument(R"({"count":9,"order":"4,5"})");
    auto& console = world.Get<Engine::Console>();
    EXPECT_EQ(console.ExecuteJson("remote count 12")["ok"], true);
    EXPECT_EQ(console.ExecuteJson("remote order 7,8,9")["value"], "7,8,9");
    EXPECT_EQ(console.ExecuteJson("remote count")["ok"], false);
    EXPECT_EQ(service.GetValue("count").text, "3");  // nothing changes before a fetch and activation

    FetchAndActivate();
    // The console's 12 wins over the document's 9, and the comma list was taken whole as one
    // value.
    EXPECT_EQ(service.GetValue("count").LongValue(), 12);
    EXPECT_EQ(service.GetValue("order").StringValue(), "7,8,9");
}

TEST_F(RemoteServiceTest, ActivatedValuesAreKeptInTheStoreForTheNextService) {
    UseDocument(R"({"count":9})");
    FetchAndActivate();
    // A new service on the same store starts with the kept values before any fetch.
    auto& fresh = world.Install(std::make_unique<Engine::RemoteConfigService>(world));
    EXPECT_EQ(fresh.GetValue("count").text, "9");
    EXPECT_EQ(fresh.GetValue("count").source, Engine::RemoteValueSource::Remote);
}

TEST_F(RemoteServiceTest, DataDirectoryDocumentIsReadAndAMissingOneIsEmpty) {
    ServicesTest::TempDir dir;
    // The store comes first: the config service installed next has no source set and finds its
    // document in this store's folder.
    world.Install(std::make_unique<Engine::StoreService>(Engine::DataDirectory(dir.Root())));
    auto& fileService = world.Install(std::make_unique<Engine::RemoteConfigService>(world));
    std::optional<Engine::RemoteFetchTask> task;
    fileService.FetchAsync(0.0, [&](const Engine::RemoteFetchTask& t) { task = t; });
    ASSERT_TRUE(StepUntil(world, [&] { return task.has_value(); }));
    EXPECT_TRUE(task->succeeded);  // nothing published yet

    ServicesTest::WriteText(dir.Path("remote-config.json"), R"({"count":4})");
    // Without the reset the wait below would end at once on the first fetch's result.
    task.reset();
    fileService.FetchAsync(0.0, [&](const Engine::RemoteFetchTask& t) { task = t; });
    ASSERT_TRUE(StepUntil(world, [&] { return task.has_value(); }));
    bool activated = false;
    fileService.ActivateAsync([&](bool a) { activated = a; });
    // Waits for a true report, so an activation that changes nothing runs into the cap and fails
    // here.
    ASSERT_TRUE(StepUntil(world, [&] { return activated; }));
    EXPECT_EQ(fileService.GetValue("count").text, "4");
}

// ---------------------------------------------------------------- sources

TEST(RemoteConfigSource, LocationsAreCheckedBeforeUse) {
    struct Case {
        const char* location;
        bool usable;
    };
    for (const Case& c :
         {Case{"/tmp/remote.json", true}, Case{"file:///tmp/remote.json", true},
          Case{"file://localhost/tmp/remote.json", true}, Case{"http://127.0.0.1:8080/config", true},
          Case{"http://localhost/x", true}, Case{"http://[::1]:9000", true},
          Case{"http://example.com/config", false}, Case{"http://10.0.0.1/", false},
          Case{"https://127.0.0.1/", false}, Case{"http://127.0.0.1:99999/", false},
          Case{"http://127.0.0.1:/", false}, Case{"file://relative.json", false},
          Case{"ftp://127.0.0.1/x", false}, Case{"", false}}) {
        std::string error;
        const bool usable = Engine::MakeRemoteConfigSource(c.location, error) != nullptr;
        EXPECT_EQ(usable, c.usable) << c.location << ": " << error;
        if (!c.usable) {
            EXPECT_FALSE(error.empty()) << c.location;
        }
    }
}

// Only a regular file of at most MaxDocumentBytes is read: a FIFO (which would block the read and the
// game's exit), a device such as /dev/zero (an endless body), a directory and an oversized file fail
// at once with a line naming the file.
TEST(RemoteConfigSource, FileSourcesAreBounded) {
    ServicesTest::TempDir dir;
    const std::string fifo = dir.Path("fifo").string();
    // Nothing ever opens the writing end, so a plain blocking open for reading would wait forever.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.Path("big.json").string();
    {
        std::ofstream out(big);
        // The wrapping adds 9 bytes, so the file is just over the limit. The inner scope closes
        // the stream, which flushes it before the read.
        out << "{\"x\": \"" << std::string(Engine::RemoteConfigSource::MaxDocumentBytes, 'a') << "\"}";
    }
    struct Case {
        std::string path;
        const char* why;
    };
    for (const Case& c : {Case{fifo, "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                          Case{dir.Path("").string(), "not a regular file"}, Case{big, "larger than"}}) {
        SCOPED_TRACE(c.path);
        Engine::FileConfigSource source(c.path);
        const Engine::RemoteFetchResult result = source.Read();
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find(c.why), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
    }
}

TEST(RemoteConfigSource, ExplicitFileThatIsMissingFails) {
    ServicesTest::TempDir dir;
    Engine::FileConfigSource source(dir.Path("none.json"));
    const Engine::RemoteFetchResult result = source.Read();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("none.json"), std::string::npos);
}

// A one-shot HTTP server on 127.0.0.1 that answers `response` to the first request it gets.
class OneShotServer {
public:
    explicit OneShotServer(std::string response) {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        // The port was left at zero, so the system picked a free one at bind; getsockname reads it
        // back. This keeps parallel runs from fighting over a fixed port.
        socklen_t size = sizeof(address);
        getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns and is queued until accept.
        listen(_fd, 1);
        _thread = std::thread([this, response = std::move(response)] {
            const int client = accept(_fd, nullptr, nullptr);
            if (client < 0) return;
            char buffer[2048];
            std::string request;
            // TCP may deliver the request in pieces, so reading goes on until the blank line that
            // ends the headers, or until the peer closes or fails.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(client, buffer, sizeof(buffer), 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            // Stored before the answer goes out, so a client that has its answer finds the request
            // already set.
            _request = request;
            // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
            // could end the whole test process.
            send(client, response.data(), response.size(), MSG_NOSIGNAL);
            close(client);
        });
    }
    ~OneShotServer() {
        // Shutting the socket down wakes a thread still waiting in accept, which then returns.
        // Joining first would hang if no client ever came.
        shutdown(_fd, SHUT_RDWR);
        close(_fd);
        _thread.join();
    }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + std::string(path);
    }
    /// The request received (valid once a Read has returned).
    const std::string& Request() const { return _request; }

private:
    int _fd = -1;
    int _port = 0;
    std::thread _thread;
    std::string _request;
};

TEST(RemoteConfigSource, HttpGetReadsTheBody) {
    struct Case {
        const char* response;
        bool ok;
        const char* body;
    };
    // The chunks of 5 and 3 bytes join to {"a": 1} with the size lines removed. The fourth case
    // promises 50 bytes but closes after 6, so the short body must count as a failure.
    for (const Case& c : {
             Case{"HTTP/1.0 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                  "11\r\n\r\n{\"count\":4}",
                  true, "{\"count\":4}"},
             Case{
                 "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":\r\n3\r\n 1}\r\n0\r\n\r\n",
                 true, "{\"a\": 1}"},
             Case{"HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, ""},
             Case{"HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\n{\"cut\"", false, ""},
             Case{"garbage", false, ""},
         }) {
        // A server answers once, so each case gets its own, and it must exist before the source
        // because its port goes into the URL.
        OneShotServer server(c.response);
        Engine::HttpConfigSource source(server.Url("/config.json"));
        const Engine::RemoteFetchResult result = source.Read();
        EXPECT_EQ(result.ok, c.ok) << c.response << " -> " << result.error;
        if (c.ok) {
            EXPECT_EQ(result.body, c.body);
        }
        // Searching backwards from position 0 can match nowhere but the start, so this is a prefix
        // test.
        EXPECT_EQ(server.Request().rfind("GET /config.json HTTP/1.1\r\n", 0), 0u) << server.Request();
    }
}

TEST(RemoteConfigSource, HttpWithNoServerFails) {
    // Bind a port, then close it, so nothing listens there.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    Engine::HttpConfigSource source("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    const Engine::RemoteFetchResult result = source.Read();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot connect"), std::string::npos) << result.error;
}

}  // namespace
