/*
 * Defines the interfaces' destructors and the processor's constructor and destructor as defaults.
 */
#include "DA/DAConnection.h"

IDAConnection::~IDAConnection() = default;
IDASQLCommand::~IDASQLCommand() = default;
IDADataset::~IDADataset() = default;

TDABusinessProcessor::TDABusinessProcessor() = default;
TDABusinessProcessor::~TDABusinessProcessor() = default;
