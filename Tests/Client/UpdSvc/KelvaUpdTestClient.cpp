// A stand-in for the client in the update chain's test: it appends its version and its
// parameters to "ran.txt" beside itself and ends.
#include <climits>
#include <cstdio>
#include <string>

#include <unistd.h>

int main(int argc, char **argv) {
    char self[PATH_MAX] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 1;
    std::string folder(self, size_t(n));
    folder.erase(folder.rfind('/') + 1);
    std::FILE *out = std::fopen((folder + "ran.txt").c_str(), "a");
    if (!out)
        return 1;
    std::fprintf(out, "%s", KV_TEST_CLIENT_VERSION);
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "|%s", argv[i]);
    std::fprintf(out, "\n");
    std::fclose(out);
    return 0;
}
