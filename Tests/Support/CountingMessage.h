#pragma once

#include "RO/Message.h"

// A binary message that counts the clean-up calls a proxy makes on it.
class TCountingMessage : public TROBinMessage {
public:
    void UnsetAttributes(IROTransportChannel *channel) override {
        ++Unsets;
        TROBinMessage::UnsetAttributes(channel);
    }
    void FreeStream() override {
        ++Frees;
        TROBinMessage::FreeStream();
    }
    int Unsets = 0;
    int Frees = 0;
};
