#include "uZOLTSelectDataHandler.h"

TZOLTSelectDataHandler::TZOLTSelectDataHandler() = default;

TZOLTSelectDataHandler::~TZOLTSelectDataHandler() = default;

void TZOLTSelectDataHandler::SelectDataRegisterConsumer(IZOLTSelectDataConsumer *Consumer) {
    if (Consumer)
        ConsumerList.append(TInterfacePtr<IZOLTSelectDataConsumer>(Consumer));
}

void TZOLTSelectDataHandler::SelectDataUnregisterConsumer(IZOLTSelectDataConsumer *Consumer) {
    for (int i = 0; i < ConsumerList.size(); ++i) {
        if (ConsumerList.at(i).get() == Consumer) {
            ConsumerList.removeAt(i);
            return;
        }
    }
}

void TZOLTSelectDataHandler::SelectDataUpdateNow(IZOLTSelectDataConsumer *) {}

void TZOLTSelectDataHandler::GetData() {}

void TZOLTSelectDataHandler::AboutToFree() {
    // A consumer unregisters itself here, so walk a copy.
    const QList<TInterfacePtr<IZOLTSelectDataConsumer>> consumers = ConsumerList;
    for (auto it = consumers.crbegin(); it != consumers.crend(); ++it)
        (*it)->HandlerBeingFreed();
}
