#pragma once
#include "engine/scene/Node.h"

namespace engine {

// Root of a running tree; content size = design size.
class Scene : public Node {
public:
    static Scene* create();
    const char* engineType() const override { return "Scene"; }
    bool init() override;
};

}  // namespace engine
