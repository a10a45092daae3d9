#pragma once

class TCustomdxTreeList;

namespace uHealthInfoExchangePersistentObjects {
class THealthInfoExchange;
}

// A document as a tree of its sections: the source and the patient always, then medications,
// allergies, test results and problems where the document has any, each item with its codes.
class THealthInfoExchangeDataRenderTreeList {
public:
    void Render(TCustomdxTreeList *Tree,
                const uHealthInfoExchangePersistentObjects::THealthInfoExchange *Document);
};
