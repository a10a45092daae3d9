/*
 * Entry point of the launcher; KVFrontMain does the work and gives the exit code.
 */
#include "uFrontComms.h"

int main(int argc, char **argv) {
    return KVFrontMain(argc, argv);
}
