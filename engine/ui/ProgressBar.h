#pragma once
// A horizontal bar that reveals its picture from the left as the percentage grows.
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

class ProgressBar : public Node {
public:
    static ProgressBar* create(const std::string& picture);
    const char* engineType() const override { return "ProgressBar"; }
    // Where the bar starts filling from, and which axes it fills along (0..1 each).
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    void setBarChangeRate(Vec2 r) { changeRate_ = r; }
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    const std::string& getFileName() const;

    void draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) override;
    explicit ProgressBar(std::string picture);
    ~ProgressBar() override;
    bool init() override;

private:
    std::string file_;
    Texture* texture_ = nullptr;
    Vec2 midpoint_{0, 0.5f}, changeRate_{1, 0};
    float percent_ = 0;
};

}  // namespace engine
