// The grown-ups' question in front of every way out: each link opens only after a right answer
// (a wrong one or the close button leave it shut), a wrong answer rests the gate for a while,
// the question is written in words, and the setting that turns the gate off.
#include <cstdlib>
#include <functional>

#include "common/ParentSettings.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/MainScreen.h"
#include "screens/ParentalGate.h"
#include "screens/SettingPanel.h"
#include "screens_fixture.h"

using namespace engine;

namespace {

// Tests here run many cases in one body by calling TearDown() and SetUp() themselves, so pointers
// to screens or cards from an earlier case must not be used in a later one.
class ParentalGateTest : public ScreensTest {
  protected:
    // One way out, from a fresh screen up to the tap (or press) that asks for it.
    struct Way {
        const char* name;
        // Takes the fixture as an argument because ways() is static and the harness in `h` is
        // replaced between cases; the screen is built inside the call, on the harness of that
        // moment.
        std::function<void(ParentalGateTest&)> tap;
        const char* opens;  // "showMoreApps", or "rate" / "store" for the two store pages
    };

    // The entries outlive this function, so they capture the helpers `title` and `panel` by copy.
    // Each entry ends with the tap and checks nothing; whether a card came up is for the caller to
    // find out.
    static std::vector<Way> ways() {
        auto title = [](ParentalGateTest& t) {
            t.run(MainScreen::createScene());
            t.advanceTo(3.5);  // the small buttons have arrived
            return dynamic_cast<MainScreen*>(t.h->findByClass("MainScreen"));
        };
        auto panel = [](ParentalGateTest& t) {
            ScreensHost* host = t.runHost();
            SettingPanel* p = SettingPanel::create();
            host->addChild(p, 100);
            t.h->step();
            return p;
        };
        return {
            {"title more games", [=](ParentalGateTest& t) { t.h->tap(resting(title(t)->moreButton)); }, "showMoreApps"},
            {"title heart", [=](ParentalGateTest& t) { t.h->tap(resting(title(t)->rateButton)); }, "rate"},
            {"exit card more games",
             [=](ParentalGateTest& t) {
                 // Hands the button straight to the click handler, so the exit card need not be
                 // opened first.
                 MainScreen* s = title(t);
                 s->OnButtonClick(s->exitMore);
             },
             "showMoreApps"},
            {"station menu more games",
             [=](ParentalGateTest& t) {
                 // The back key opens the menu, and its buttons can be hit only once the layer has
                 // grown from scale 0, hence the 0.3 s before the tap.
                 SettingPanel* p = panel(t);
                 t.h->keyBack();
                 t.h->advance(0.3);
                 t.h->tap(centre(p->moreButton));
             },
             "showMoreApps"},
            {"level-complete Rate",
             [=](ParentalGateTest& t) {
                 // Puts the panel into its level-complete state by hand: the layer starts at scale
                 // 0, and no level is played here to raise it.
                 SettingPanel* p = panel(t);
                 p->menuButton->setVisible(false);
                 p->completeLayer->setScale(1);
                 t.h->tap(centre(p->rateButton));
             },
             "store"},
        };
    }

    // Reads the node's own bounding box where centre() reads the world box, so it suits only nodes
    // whose parent shares the coordinates that taps use.
    static Vec2 resting(const Node* child) {
        const Rect box = child->getBoundingBox();
        return {box.getMidX(), box.getMidY()};
    }

    // Links opened so far: store pages and the more-games call.
    size_t linksOpened() const { return openedUrls().size() + countAd("showMoreApps"); }
    // True only if exactly the expected link opened, once, and none of the other kind. The
    // comparison with a one-element list also fails on a second store page. Words other than
    // "showMoreApps" and "rate" mean the plain store page.
    bool opened(const char* what) const {
        const std::string w = what;
        if (w == "showMoreApps") return countAd("showMoreApps") == 1 && openedUrls().empty();
        const std::string url = w == "rate" ? Settings::instance().rateUrl() : Settings::instance().storeUrl();
        return openedUrls() == std::vector<std::string>{url} && countAd("showMoreApps") == 0;
    }

    // A digit doubles as the index of its key, so each must lie in 0 to 9. The card is read again
    // for every digit and must stay up until the last one is tapped.
    void answer(ParentalGate* gate, std::array<int, ParentalGate::kDigits> digits) {
        for (int d : digits) h->tap(centre(gate->keys[size_t(d)]));
    }
    // Returns null when no card came up, so callers check before they use it.
    ParentalGate* openedCard() {
        h->advance(0.4);  // grown in
        return ParentalGate::current();
    }
};

// Each way is run with each of the three outcomes, from a fresh game every time, since a wrong
// answer would leave the gate resting for the next run.
TEST_F(ParentalGateTest, EveryWayOutOpensOnlyAfterARightAnswer) {
    enum class Outcome { Right, Wrong, Close };
    for (const Way& way : ways()) {
        for (Outcome o : {Outcome::Right, Outcome::Wrong, Outcome::Close}) {
            SCOPED_TRACE(testing::Message() << way.name << ", outcome " << int(o));
            // The framework has already called SetUp() once before the body, so that harness goes
            // first. The new SetUp() also empties the event log, which lets the counts below start
            // from zero.
            TearDown();
            SetUp();
            way.tap(*this);
            ParentalGate* gate = openedCard();
            ASSERT_NE(gate, nullptr) << "the tap asks the question";
            EXPECT_EQ(linksOpened(), 0u) << "nothing opens at the tap";
            EXPECT_EQ(countEffect(ParentalGate::kVoice), 1u) << "the child hears who to fetch";

            // The card takes the touches that miss its buttons: nothing behind it answers.
            h->tap({100, 700});
            h->tap({1300, 60});
            EXPECT_EQ(ParentalGate::current(), gate);
            EXPECT_EQ(linksOpened(), 0u);

            // A copy, so the wrong answer below changes these digits and not the card's own
            // question.
            auto q = gate->question();
            switch (o) {
                case Outcome::Right:
                    answer(gate, q);
                    break;
                case Outcome::Wrong:
                    // Differs from the right digit and stays a valid key: 4 becomes 5, and 9 wraps
                    // to 0.
                    q[2] = (q[2] + 1) % 10;
                    answer(gate, q);
                    break;
                case Outcome::Close:
                    h->tap(centre(gate->closeButton));
                    break;
            }
            h->step();
            EXPECT_EQ(ParentalGate::current(), nullptr) << "the card is gone either way";
            if (o == Outcome::Right) {
                EXPECT_TRUE(opened(way.opens));
            } else {
                EXPECT_EQ(linksOpened(), 0u);
            }
        }
    }
}

// The same title screen serves all six rounds. Closing the card by its button starts no rest, so
// the next tap must bring up a question again.
TEST_F(ParentalGateTest, TheQuestionIsWrittenInWordsAndDrawnFreshEachTime) {
    auto* title = [&] {
        run(MainScreen::createScene());
        advanceTo(3.5);
        return dynamic_cast<MainScreen*>(h->findByClass("MainScreen"));
    }();
    std::vector<std::array<int, ParentalGate::kDigits>> asked;
    for (int round = 0; round < 6; ++round) {
        h->advance(1.1);  // past the heart's lock
        h->tap(resting(title->rateButton));
        ParentalGate* gate = openedCard();
        ASSERT_NE(gate, nullptr);
        // The picture must match the digit at the same place: a 7 expects ParentGate_Word7.png.
        for (int i = 0; i < ParentalGate::kDigits; ++i)
            EXPECT_EQ(gate->words[size_t(i)]->getFileName(),
                      "ParentGate_Word" + std::to_string(gate->question()[size_t(i)]) + ".png");
        asked.push_back(gate->question());
        h->tap(centre(gate->closeButton));
        h->step();
    }
    // std::unique drops only neighbouring equals, so the list is sorted first; what remains is the
    // number of different questions. More than 3 of 6 must differ, which leaves room for a chance
    // repeat or two.
    std::sort(asked.begin(), asked.end());
    EXPECT_GT(std::unique(asked.begin(), asked.end()) - asked.begin(), 3) << "not one question learnt by heart";
}

TEST_F(ParentalGateTest, WrongAnswersInARowRestTheGateLongerAndARightOneStartsAgain) {
    run(MainScreen::createScene());
    advanceTo(3.5);
    auto* title = dynamic_cast<MainScreen*>(h->findByClass("MainScreen"));
    // Each answer in turn, and how long the gate then rests.
    struct Round {
        bool right;
        double rest;
    };
    // The rest doubles with each wrong answer in a row: 10, 20, 40 seconds. The right answer in
    // fourth place clears that run, so the last wrong one is back at 10.
    const Round rounds[] = {{false, 10}, {false, 20}, {false, 40}, {true, 0}, {false, 10}};
    size_t urls = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE(testing::Message() << (r.right ? "right" : "wrong") << ", rest " << r.rest);
        h->advance(1.1);  // past the heart's own lock
        h->tap(resting(title->rateButton));
        ParentalGate* gate = openedCard();
        ASSERT_NE(gate, nullptr);
        auto q = gate->question();
        // Half way round the ten digits, so never the right one: 7 becomes 2.
        if (!r.right) q[0] = (q[0] + 5) % 10;
        answer(gate, q);
        h->step();
        // Adds one for a right answer and nothing for a wrong one, so the expected total runs 0,
        // 0, 0, 1, 1 over the rounds.
        urls += r.right;
        EXPECT_EQ(openedUrls().size(), urls);
        if (r.right) continue;
        const double wrongAt = h->time();

        // Tapping on during the rest: no card, only the voice again.
        const size_t voices = countEffect(ParentalGate::kVoice);
        // The tap falls just inside the rest, for the first round 9.8 s after the wrong answer, so
        // a rest that ended clearly early would show a card here.
        advanceTo(wrongAt + r.rest - 0.2);
        h->tap(resting(title->rateButton));
        h->step();
        EXPECT_EQ(ParentalGate::current(), nullptr);
        EXPECT_EQ(countEffect(ParentalGate::kVoice), voices + 1);
        // Sits out the remainder; the 1.1 s at the top of the next round then puts its tap past
        // the end of the rest.
        advanceTo(wrongAt + r.rest);
    }
    // Doubling from 10 s without a limit would pass five billion seconds by the thirtieth wrong
    // answer.
    EXPECT_DOUBLE_EQ(ParentalGate::restAfter(30), ParentalGate::kLongestRest) << "the rest has an end";
}

TEST_F(ParentalGateTest, OffOpensAtOnceFromTheStoreTheEnvironmentOrTheCommandLine) {
    struct Case {
        const char* name;
        // Empty means nothing is written to the store, which is not the same as a stored false.
        std::optional<bool> stored;
        const char* environment;  // nullptr: unset
        std::optional<bool> commandLine;
        bool gateOn;
    };
    // The command line beats the environment, which beats the store; with none of them set the
    // gate is on. A value that can't be read counts as not set, so "maybe" leaves the stored false
    // in force.
    const Case cases[] = {
        {"fresh install", {}, nullptr, {}, true},
        {"stored off", false, nullptr, {}, false},
        {"environment off", {}, "off", {}, false},
        {"environment on over stored off", false, "on", {}, true},
        {"unreadable environment keeps the store", false, "maybe", {}, false},
        {"command line on over environment off", {}, "0", true, true},
        {"command line off", true, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.stored) KeyValueStore::instance().setBoolForKey(ParentSettings::kKeyGate, *c.stored);
        if (c.environment) ::setenv(ParentSettings::kGateVariable, c.environment, 1);
        if (c.commandLine) ParentSettings::instance().overrideGate(*c.commandLine);
        // Comes after all three sources are in place. The variable is cleared straight afterwards
        // so that it can't reach the next case or another test.
        ParentSettings::instance().load();
        ::unsetenv(ParentSettings::kGateVariable);

        run(MainScreen::createScene());
        advanceTo(3.5);
        h->tap(resting(dynamic_cast<MainScreen*>(h->findByClass("MainScreen"))->rateButton));
        // One frame is enough here: only the card's existence is asked, not its buttons, so it
        // need not have grown in.
        h->step();
        EXPECT_EQ(ParentalGate::current() != nullptr, c.gateOn);
        EXPECT_EQ(openedUrls().size(), c.gateOn ? 0u : 1u);
    }
}

}  // namespace
