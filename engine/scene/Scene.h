#pragma once
#include <cstdint>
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

    // Never given to another scene, as an address may be once this one is freed: what the
    // effects it starts are kept under.
    uint64_t serial() const { return serial_; }

private:
    std::vector<std::string> pictures_;
    static inline uint64_t lastSerial_ = 0;
    uint64_t serial_ = ++lastSerial_;
};

}  // namespace engine
