#pragma once
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Root of a running tree; content size = design size.
class Scene : public Node {
public:
    static Scene* create();
    const char* engineType() const override { return "Scene"; }
    bool init() override;

    // The pictures this scene uses beyond those its nodes show when built (the ones its steps
    // swap in): decoded before it shows, kept while it runs. Empty: only what it shows.
    void setPictures(std::vector<std::string> files) { pictures_ = std::move(files); }
    const std::vector<std::string>& pictures() const { return pictures_; }

private:
    std::vector<std::string> pictures_;
};

}  // namespace engine
