#pragma once
// The grown-up's question in front of every way out of the game (store pages, more games) and
// of the parents' corner: four digits written as words, to tap on a keypad. A pre-reader cannot
// answer it but by chance (one in ten thousand), and a wrong answer closes it and rests the
// gate, longer after each wrong answer in a row, so chance gets few tries however long a child
// taps; the card can be closed, and only a right answer lets through. While the gate is off
// (ParentSettings) the way out opens at once.
#include <array>
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

class ParentalGate : public engine::Layer {
  public:
    static constexpr int kDigits = 4;
    static constexpr int kZ = 10000;  // over everything a scene holds
    static constexpr const char* kVoice = "Ask a grown-up.mp3";
    // After a wrong answer the gate stays shut this long (game time), twice as long after each
    // further wrong answer in a row, up to the longest rest; a right answer starts again. A child
    // who keeps tapping the heart meanwhile hears "Ask a grown-up" and gets no card.
    static constexpr double kRestAfterWrong = 10.0;
    static constexpr double kLongestRest = 600.0;
    static double restAfter(int wrongInARow);

    // Runs `onPass` at once when the gate is off, else after a right answer on a new card over
    // the running scene. A card already open keeps its own question and way out. Returns the
    // card, or nullptr when none was shown.
    static ParentalGate* ask(std::function<void()> onPass);
    // The card on the running scene, if any.
    static ParentalGate* current();

    static ParentalGate* create(std::function<void()> onPass);
    explicit ParentalGate(std::function<void()> onPass);
    ~ParentalGate() override;
    bool init() override;

    const std::array<int, kDigits>& question() const { return question_; }
    int entered() const { return entered_; }
    // A key pressed (0-9), as its button does.
    void press(int digit);
    // The close button: the way out stays shut.
    void close();

    engine::Button* dimmer = nullptr;
    engine::Sprite* card = nullptr;
    std::array<engine::Sprite*, kDigits> words{};
    std::array<engine::Sprite*, kDigits> slots{};
    std::array<engine::Button*, 10> keys{};
    engine::Button* closeButton = nullptr;

  private:
    void build();
    void leave(bool passed);

    std::function<void()> onPass_;
    std::array<int, kDigits> question_{};
    std::array<int, kDigits> answer_{};
    int entered_ = 0;
    bool leaving_ = false;
};
