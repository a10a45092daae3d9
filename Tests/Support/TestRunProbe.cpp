#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <unistd.h>

// Cases for the test runner's own test: each misbehaves when KV_PROBE names it.
namespace {
bool Wants(const char *What) {
    const char *Asked = std::getenv("KV_PROBE");
    return Asked && std::strstr(Asked, What);
}
} // namespace

TEST(Probe, Passes) {}
TEST(Probe, Fails) {
    if (Wants("fail"))
        ADD_FAILURE() << "asked to fail";
}
TEST(Probe, Crashes) {
    if (Wants("crash"))
        std::abort();
}
TEST(Probe, Hangs) {
    if (Wants("hang"))
        std::this_thread::sleep_for(std::chrono::seconds(60));
}
TEST(Probe, Skips) {
    GTEST_SKIP() << "never runs";
}
// Passes, but the process fails as it ends, as a leak check does.
TEST(AtExit, FailsTheProcess) {
    if (Wants("exit"))
        std::atexit([] { _exit(3); });
}
TEST(AtExit, Passes) {}
// Passes, but the process never ends.
TEST(AtExit, HangsTheProcess) {
    if (Wants("endless"))
        std::atexit([] { std::this_thread::sleep_for(std::chrono::seconds(60)); });
}
