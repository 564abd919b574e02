#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The custom view's tabs: hairs, shirts and dresses, trousers. A tab
/// button's tap shows its content; tab i shows content i.
class TabSystem : public engine::Component {
public:
    static void Fields(engine::FieldTable<TabSystem>& t);

    std::vector<engine::Ref<engine::GameObject>> tabs;        ///< each with a ButtonTab and a Button
    std::vector<engine::Ref<engine::GameObject>> tabsContent; ///< same order

    void Start() override;
    void SwithToTab(int id);

    int currentTab() const { return current; }

private:
    int current = -1;
};
