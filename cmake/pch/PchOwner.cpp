// The unit of the library set's and the test set's precompiled header owners.
