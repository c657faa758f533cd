#pragma once
// A level at a glance: a picture of the screen after every step the autoplayer got through,
// numbered, and one contact sheet per level with the steps in order, each labelled with what was
// done and the game time. The screen is drawn into an off-screen target, so it works headless
// (where frames are not drawn) as in a window.
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

class Storyboard {
  public:
    // Shots go into `dir`, made when missing; ok() is false (and error() says why) when it
    // cannot be made.
    explicit Storyboard(std::string dir);
    ~Storyboard();
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The running scene as levelL-NNN.png, kept for the level's sheet.
    bool shot(int level, int number, const std::string& what, double gameTime);
    // levelL-sheet.png from the level's shots; the level's thumbnails are let go.
    bool writeSheet(int level, const std::string& title);

    static std::string shotName(int level, int number);
    static std::string sheetName(int level);
    const std::string& dir() const { return dir_; }

    // Layout of a sheet: thumbnails of this width, in rows of kColumns.
    static constexpr int kThumbWidth = 280;
    static constexpr int kColumns = 6;

  private:
    struct Thumb {
        int level;
        int number;
        std::string what;
        double time;
        SDL_Surface* pixels;  // owned
    };
    std::string dir_;
    std::string error_;
    std::vector<Thumb> thumbs_;
};
