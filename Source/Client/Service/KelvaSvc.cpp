#include "uKelvaSvcProgram.h"

int main(int argc, char **argv) {
    return KelvaSvcMain(argc, argv);
}
