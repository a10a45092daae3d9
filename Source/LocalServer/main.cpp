#include "LocalServer.h"

int main(int argc, char **argv) {
    return LocalServerMain(argc, argv);
}
