// brimbel_artdiff: how much two sets of pictures differ as they show on screen. Given two
// folders it compares every PNG found in both, largest difference first, and sums their bytes;
// given two files, just those.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "PixelDiff.h"

namespace fs = std::filesystem;

static std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + p.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Exits with 2 on wrong usage and 1 when a picture could not be read or a pair differs in size.
// Pictures that merely differ still give 0, so a script has to read the table to judge them.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: brimbel_artdiff BEFORE AFTER   (two PNG files or two folders of them)\n";
        return 2;
    }
    const fs::path before = argv[1], after = argv[2];
    std::vector<std::string> names;
    bool folders = fs::is_directory(before) && fs::is_directory(after);
    if (folders) {
        // Looks only at the top level of the first folder; a picture without a namesake in the
        // second is left out silently.
        for (const auto& e : fs::directory_iterator(before))
            if (e.path().extension() == ".png" && fs::exists(after / e.path().filename()))
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
    } else {
        // One entry makes the loop below run once; with two files the paths come straight from the
        // arguments, and this name is not used.
        names.push_back("");
    }
    struct Row {
        std::string name;
        artgen::PixelDiff d;
        uintmax_t bytesBefore, bytesAfter;
    };
    std::vector<Row> rows;
    int status = 0;
    for (const auto& n : names) {
        fs::path a = folders ? before / n : before, b = folders ? after / n : after;
        // Caught for each pair, so one broken picture is reported and the others are still
        // compared.
        try {
            auto da = readAll(a), db = readAll(b);
            rows.push_back({folders ? n : b.filename().string(),
                            artgen::comparePictures(artgen::decodePng(da), artgen::decodePng(db)), da.size(), db.size()});
        } catch (const std::exception& e) {
            std::cerr << "artdiff: " << (folders ? n : a.string()) << ": " << e.what() << "\n";
            status = 1;
        }
    }
    // Ties on the largest difference put the lower PSNR first. A pair of different size carries
    // 255 and a PSNR of 0, which places it at the top.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
        return x.d.largest != y.d.largest ? x.d.largest > y.d.largest : x.d.psnr < y.d.psnr;
    });
    uintmax_t totalBefore = 0, totalAfter = 0;
    int largest = 0;
    double lowestPsnr = std::numeric_limits<double>::infinity();
    std::printf("# largest\tpsnr_db\tchanged_px\tbytes_before\tbytes_after\tname\n");
    for (const auto& r : rows) {
        // Without a pixel comparison there are no figures to print, and the pair stays out of the
        // byte totals and the extremes below.
        if (!r.d.sameSize) {
            std::printf("size\t-\t-\t%ju\t%ju\t%s\n", r.bytesBefore, r.bytesAfter, r.name.c_str());
            status = 1;
            continue;
        }
        std::printf("%d\t%.1f\t%llu\t%ju\t%ju\t%s\n", r.d.largest, r.d.psnr, (unsigned long long)r.d.changed,
                    r.bytesBefore, r.bytesAfter, r.name.c_str());
        totalBefore += r.bytesBefore;
        totalAfter += r.bytesAfter;
        largest = std::max(largest, r.d.largest);
        lowestPsnr = std::min(lowestPsnr, r.d.psnr);
    }
    // The percentage is the size after relative to before: 200 bytes shrunk to 150 print 75.0%.
    // With nothing summed it prints 0.0 rather than dividing by zero, and the lowest PSNR stays
    // infinite.
    std::printf("# %zu pictures: %ju -> %ju bytes (%.1f%%); largest difference %d, lowest PSNR %.1f dB\n",
                rows.size(), totalBefore, totalAfter, totalBefore ? 100.0 * totalAfter / totalBefore : 0.0, largest,
                lowestPsnr);
    return status;
}
