/*
 * Entry point of the client; KelvaMain gets start options read from the environment.
 */
#include "uKelvaMain.h"

int main(int argc, char **argv) {
    return KelvaMain(argc, argv, KelvaStartOptionsFromEnvironment());
}
