#include "uKelvaUpdProgram.h"

int main(int argc, char **argv) {
    return KelvaUpdMain(argc, argv);
}
