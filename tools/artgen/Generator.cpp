/*
 * Matches picture names to recipe lines, draws the pictures whose inputs or files changed, and
 * records the outcome so that the next run can skip the rest. resolve() picks one line per name;
 * runGenerator() hashes what a picture depends on, compares that with the manifest in the state
 * directory, draws the stale ones on several threads, then rewrites the manifest and the contact
 * sheets. The order matters: resolved entries point into the recipe lines, keys must exist before
 * drawing, and the sheets are given the paths of finished PNGs. An error in names or recipes ends
 * the run before anything is drawn.
 */
#include "Generator.h"

#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ContactSheet.h"
#include "FileBytes.h"
#include "Hash.h"
#include "Painter.h"
#include "Shrink.h"
#include "kit/Emoji.h"
#include "kit/Keywords.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

constexpr int kSheetPage = 96;

// The rename replaces the target in one step, so a run killed during the write leaves the old file
// in place. The temporary name is fixed per path, so two threads must not write the same path at
// once.
void writeFileAtomically(const fs::path& path, const std::string& bytes) {
    fs::path tmp = path;
    tmp += ".tmp";
    writeFile(tmp, bytes);
    fs::rename(tmp, path);
}

// Counts the cores this process may run on: pinned to 2 of 16, it gets 2. The fallback can report
// 0 for unknown, hence the minimum of 1.
int usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs fn(i) for i in [0, n) on `jobs` threads; exceptions are collected per item.
template <typename Fn>
void parallelFor(size_t n, int jobs, Fn fn) {
    // Threads take indexes from one shared counter, so a slow item holds up only its own thread.
    // An exception leaving fn is not caught here and would end the program on a started thread, so
    // fn has to catch its own.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < n;) fn(i);
    };
    std::vector<std::thread> threads;
    // The calling thread works too: 8 jobs start 7 threads, 3 items start at most 2, and no items
    // start none.
    int count = std::max(1, std::min<int>(jobs, int(n)));
    for (int t = 1; t < count; ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
}

// What the last run recorded of one picture: the hash of its inputs, the hash of the PNG as
// written, and that file's size.
struct ManifestEntry {
    std::string key;
    std::string content;
    uint64_t bytes = 0;
};

// A missing manifest gives an empty map, which makes every picture stale. A line lacking a field
// is dropped, so just that picture is drawn again.
std::map<std::string, ManifestEntry> readManifest(const fs::path& path) {
    std::map<std::string, ManifestEntry> entries;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        ManifestEntry e;
        if (std::getline(fields, name, '\t') && std::getline(fields, e.key, '\t') &&
            std::getline(fields, e.content, '\t') && (fields >> e.bytes))
            entries[name] = e;
    }
    return entries;
}

// Cairo hands over the PNG in pieces; closure is the string that gathers them.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Key of everything shared by all pictures: the framework and the kit sources, the emoji
// package's version.
std::string sharedCodeKey(const Options& o) {
    Hash h;
    std::vector<fs::path> files;
    // Just these two directories, without descending further. A painter's source kept elsewhere
    // counts only for the pictures it draws, through painterKeys in runGenerator().
    for (const char* sub : {"", "kit"}) {
        fs::path dir = fs::path(o.sourceDir) / sub;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                files.push_back(entry.path());
    }
    // Directory order is not fixed and the hash depends on order, so unsorted files could give a
    // new key for unchanged sources.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // The name is hashed as well, so a renamed file changes the key; it is relative, so moving
        // the whole source tree does not.
        h.add(fs::relative(f, o.sourceDir).string());
        h.add(readFile(f));
    }
    fs::path package = fs::path(o.emojiDir) / "package.json";
    if (fs::exists(package)) h.add(readFile(package));
    // What the pictures ship as: drawn, or through this pngquant.
    h.add(o.pngquant.empty() ? std::string("as drawn") : pngquantVersion(o.pngquant, fs::path(o.stateDir) / "shrink"));
    return h.hex();
}

void touch(const fs::path& path) {
    // Newer than every input, so ninja sees the unchanged pictures as up to date too.
    utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
}

}  // namespace

// The highest layer wins for a name, then the highest specificity within it; a full tie is an
// error. Problems are collected instead of thrown, so one run reports them all, and a picture with
// an error is left out of the result. The result points into `lines`, which the caller must keep
// alive.
std::vector<Resolved> resolve(const std::vector<std::string>& pictures, const std::vector<RecipeLine>& lines,
                              std::vector<std::string>& errors, std::vector<std::string>& warnings) {
    std::set<std::string> known(pictures.begin(), pictures.end());
    std::vector<int> hits(lines.size(), 0);
    std::vector<Resolved> out;
    out.reserve(pictures.size());
    for (const auto& name : pictures) {
        const RecipeLine* best = nullptr;
        const RecipeLine* tie = nullptr;
        std::vector<int> numbers;
        for (size_t i = 0; i < lines.size(); ++i) {
            auto m = matchPattern(lines[i].pattern, name);
            if (!m) continue;
            // Counted even when another line wins, so a line that is outranked everywhere is not
            // reported as matching nothing.
            ++hits[i];
            const RecipeLine& l = lines[i];
            if (!best || l.layer > best->layer || (l.layer == best->layer && l.specificity > best->specificity)) {
                // A better match clears the tie, so only a tie at the top is an error:
                // specificities 3, 3 and 5 in one layer resolve to the 5.
                best = &l, tie = nullptr, numbers = *m;
            } else if (l.layer == best->layer && l.specificity == best->specificity) {
                tie = &l;
            }
        }
        if (!best) {
            errors.push_back(name + ": no recipe line matches it");
            continue;
        }
        if (tie) {
            errors.push_back(name + ": matched equally by " + best->where() + " and " + tie->where() +
                             " (make one more specific)");
            continue;
        }
        // The drawing step uses the result of find() without a null check and relies on this one.
        if (!Registry::instance().find(best->painter)) {
            errors.push_back(best->where() + ": unknown painter '" + best->painter + "'");
            continue;
        }
        Resolved r;
        r.name = name;
        r.line = best;
        r.numbers = numbers;
        // A line without a positive width leaves the size to be guessed from the picture's name.
        if (best->width > 0) {
            r.width = best->width, r.height = best->height;
        } else {
            std::tie(r.width, r.height) = kit::guessSize(name);
        }
        out.push_back(std::move(r));
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        // A pattern without a wildcard names a single picture, so its absence from the list is an
        // error, while a wildcard that matches nothing only warns.
        bool exact = lines[i].pattern.find_first_of("*?%") == std::string::npos;
        if (exact && !known.count(lines[i].pattern))
            errors.push_back(lines[i].where() + ": '" + lines[i].pattern + "' is not in the asset name list");
        else if (hits[i] == 0)
            warnings.push_back(lines[i].where() + ": '" + lines[i].pattern + "' matches no picture");
    }
    // Place of each picture in the family its line matched, for progressions.
    std::map<const RecipeLine*, std::vector<Resolved*>> families;
    // These pointers into `out` are taken after its last push_back, which could otherwise move the
    // entries. Sorting a family reorders the pointers and leaves `out` as it is.
    for (auto& r : out) families[r.line].push_back(&r);
    for (auto& [line, members] : families) {
        std::sort(members.begin(), members.end(), [](const Resolved* a, const Resolved* b) {
            // Numbers compare as integers, so 2 comes before 10, where the names alone would put
            // 10 first. The name settles equal numbers and keeps the order the same from run to
            // run.
            return a->numbers != b->numbers ? a->numbers < b->numbers : a->name < b->name;
        });
        // Numbers 1, 2 and 10 get indexes 0, 1 and 2 with a count of 3. Both values go into the
        // picture's key, so adding a member redraws the whole family.
        for (size_t i = 0; i < members.size(); ++i) {
            members[i]->index = int(i);
            members[i]->count = int(members.size());
        }
    }
    return out;
}

// Returns 0 on success and 1 once a problem has been printed. An exception outside the per-item
// handlers, such as an unreadable name list, goes to the caller.
int runGenerator(const Options& o) {
    auto started = std::chrono::steady_clock::now();
    for (const auto& p : Registry::instance().problems()) std::cerr << "artgen: " << p << "\n";
    if (!Registry::instance().problems().empty()) return 1;

    // Names: one per line; ours are the pictures.
    std::vector<std::string> pictures;
    {
        std::istringstream in(readFile(o.namesFile));
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            // Names with another ending are skipped without a message, as is a bare ".png", which
            // is only 4 characters long.
            if (line.size() > 4 && line.compare(line.size() - 4, 4, ".png") == 0) pictures.push_back(line);
        }
    }

    std::vector<fs::path> recipeFiles;
    for (const auto& entry : fs::directory_iterator(o.recipesDir))
        if (entry.path().extension() == ".recipes") recipeFiles.push_back(entry.path());
    // Keeps the order of lines and messages independent of the directory's order.
    std::sort(recipeFiles.begin(), recipeFiles.end());
    std::vector<RecipeLine> lines;
    std::vector<std::string> errors, warnings;
    for (const auto& f : recipeFiles) {
        try {
            // Since resolve() compares layers first, a layer 0 line applies only where no line
            // from another file matches, however specific it is.
            int layer = f.filename() == "fallback.recipes" ? 0 : 1;
            auto parsed = parseRecipes(readFile(f), f.filename().string(), layer);
            lines.insert(lines.end(), parsed.begin(), parsed.end());
        } catch (const std::exception& e) {
            // A file that does not parse adds no lines, so names it would have covered may also be
            // reported as unmatched.
            errors.push_back(e.what());
        }
    }
    // Resolving keeps pointers into `lines`, so it must not grow from here on.
    auto resolved = resolve(pictures, lines, errors, warnings);

    kit::setEmojiDir(o.emojiDir);
    if (!fs::is_directory(o.emojiDir))
        errors.push_back("twemoji artwork not found in " + o.emojiDir + " (run scripts/deps.sh)");
    else
        for (const auto& code : kit::keywordEmojis())
            if (!kit::emojiExists(code)) errors.push_back("keyword emoji " + code + " has no twemoji file");

    // Quiet mutes the warnings but not the errors.
    if (!o.quiet)
        for (const auto& w : warnings) std::cerr << "artgen: warning: " << w << "\n";
    for (const auto& e : errors) std::cerr << "artgen: error: " << e << "\n";

    fs::create_directories(o.stateDir);
    {
        // Which line and painter drew what: handy to see what is still fallback art.
        std::ostringstream report;
        report << "# name\tsize\tpainter\trecipe\n";
        for (const auto& r : resolved)
            report << r.name << "\t" << r.width << "x" << r.height << "\t" << r.line->painter << "\t"
                   << r.line->where() << "\n";
        // Written before errors end the run, so a failed run still shows what did resolve;
        // pictures with errors are missing from it.
        writeFileAtomically(fs::path(o.stateDir) / "art-resolution.tsv", report.str());
    }
    if (!errors.empty()) return 1;
    // A check writes the report above but leaves the pictures, the manifest and the sheets
    // untouched.
    if (o.checkOnly) {
        if (!o.quiet) std::cout << "artgen: " << resolved.size() << " pictures resolve to recipes\n";
        return 0;
    }

    fs::create_directories(o.outDir);
    const fs::path manifestPath = fs::path(o.stateDir) / "art-manifest.tsv";
    // With force the manifest starts empty, so no entry can match and every picture is drawn.
    auto manifest = o.force ? std::map<std::string, ManifestEntry>{} : readManifest(manifestPath);
    const std::string shared = sharedCodeKey(o);
    std::map<std::string, std::string> painterKeys;
    for (const auto& p : Registry::instance().all()) {
        fs::path src = fs::path(o.sourceDir) / p.file;
        // Editing a painter changes the keys of the pictures it draws. Where its source cannot be
        // found, the file name takes the place of the hash.
        painterKeys[p.name] = fs::exists(src) ? Hash().add(readFile(src)).hex() : p.file;
    }

    std::vector<std::string> keys(resolved.size());
    // Chars and not vector<bool>, which packs neighbours into shared bytes: threads writing
    // different elements at once would then race.
    std::vector<char> needed(resolved.size(), 0);
    parallelFor(resolved.size(), usableCores(), [&](size_t i) {
        const auto& r = resolved[i];
        Hash h;
        h.add(r.name).add(r.line->text).add(uint64_t(r.width)).add(uint64_t(r.height));
        h.add(uint64_t(r.index)).add(uint64_t(r.count)).add(shared).add(painterKeys.at(r.line->painter));
        for (int n : r.numbers) h.add(uint64_t(n));
        keys[i] = h.hex();
        auto it = manifest.find(r.name);
        fs::path file = fs::path(o.outDir) / r.name;
        std::error_code ec;
        auto size = fs::file_size(file, ec);
        // The cheap checks come first, and only a file that passes them is read and hashed below.
        // A missing file sets ec, which is tested before the size because the size means nothing
        // then.
        if (it == manifest.end() || it->second.key != keys[i] || ec || size != it->second.bytes) {
            needed[i] = 1;
            return;
        }
        // Same key and size: still check the bytes, so a damaged file is redrawn.
        try {
            needed[i] = Hash().add(readFile(file)).hex() != it->second.content;
        } catch (...) {
            needed[i] = 1;
        }
    });

    std::vector<size_t> todo;
    for (size_t i = 0; i < resolved.size(); ++i)
        if (needed[i]) todo.push_back(i);

    int jobs = o.jobs > 0 ? o.jobs : usableCores();
    // Loads the font configuration once on this thread, before the workers can need it.
    if (!todo.empty()) FcInit();
    // Guards the failures, the fresh entries and the totals below. The keys and `needed` take no
    // lock, because from here on they are only read.
    std::mutex mutex;
    std::vector<std::string> failures;
    std::map<std::string, ManifestEntry> fresh;
    size_t paletteForms = 0;
    uintmax_t bytesDrawn = 0, bytesKept = 0;
    parallelFor(todo.size(), jobs, [&](size_t k) {
        const auto& r = resolved[todo[k]];
        try {
            cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
            cairo_t* cr = cairo_create(surface);
            Picture pic;
            pic.name = r.name;
            pic.width = r.width;
            pic.height = r.height;
            pic.params = &r.line->params;
            pic.numbers = r.numbers;
            pic.index = r.index;
            pic.count = r.count;
            pic.cr = cr;
            // The cairo handles do not free themselves, so an exception from the painter has to
            // release them here before the outer handler records it.
            try {
                Registry::instance().find(r.line->painter)->fn(pic);
            } catch (...) {
                cairo_destroy(cr);
                cairo_surface_destroy(surface);
                throw;
            }
            // Cairo keeps the first error in the context, so one check covers all the painter's
            // calls; it has to be read before the context is destroyed.
            cairo_status_t status = cairo_status(cr);
            cairo_destroy(cr);
            std::string png;
            if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, appendToString, &png);
            cairo_surface_destroy(surface);
            if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(cairo_status_to_string(status));
            const size_t drawnBytes = png.size();
            bool palette = false;
            if (!o.pngquant.empty()) {
                // k is different for each item, so no two workers share a scratch directory.
                const fs::path scratch = fs::path(o.stateDir) / "shrink" / std::to_string(k);
                Shrunk s = shrinkPicture(png, o.pngquant, scratch);
                fs::remove_all(scratch);
                png = std::move(s.png);
                palette = s.palette;
            }
            writeFileAtomically(fs::path(o.outDir) / r.name, png);
            std::lock_guard lock(mutex);
            paletteForms += palette;
            bytesDrawn += drawnBytes;
            bytesKept += png.size();
            // Recorded only after the file is written. The hash and size are those of the final
            // bytes, after any shrinking, because the next run compares them with the file on
            // disk.
            fresh[r.name] = {keys[todo[k]], Hash().add(png).hex(), png.size()};
        } catch (const std::exception& e) {
            // One failure does not stop the others, which are still drawn and recorded.
            std::lock_guard lock(mutex);
            failures.push_back(r.name + " (" + r.line->where() + ", painter " + r.line->painter + "): " + e.what());
        }
    });

    // Pictures that left the list: remove only files this generator wrote.
    std::set<std::string> current;
    for (const auto& r : resolved) current.insert(r.name);
    for (const auto& [name, entry] : manifest)
        if (!current.count(name)) {
            // With an error code the removal does not throw, so a file that is already gone does
            // not end the run.
            std::error_code ec;
            fs::remove(fs::path(o.outDir) / name, ec);
        }

    std::ostringstream out;
    out << "# name\tkey\tcontent\tbytes\n";
    // A drawn picture gets its new entry and an unchanged one keeps its old entry. One that failed
    // gets none, so the next run finds no entry and tries it again.
    for (size_t i = 0; i < resolved.size(); ++i) {
        const auto& name = resolved[i].name;
        if (auto f = fresh.find(name); f != fresh.end())
            out << name << "\t" << f->second.key << "\t" << f->second.content << "\t" << f->second.bytes << "\n";
        else if (!needed[i])
            out << name << "\t" << manifest[name].key << "\t" << manifest[name].content << "\t"
                << manifest[name].bytes << "\n";
    }
    writeFileAtomically(manifestPath, out.str());

    // Contact sheets: one per screen or station, split into pages; redrawn when a member changed.
    int sheetsDrawn = 0;
    if (!o.sheetsDir.empty()) {
        fs::create_directories(o.sheetsDir);
        std::map<std::string, std::vector<size_t>> groups;
        for (size_t i = 0; i < resolved.size(); ++i) groups[kit::sheetGroup(resolved[i].name)].push_back(i);
        // One sheet to draw; its key covers the shared sources and the name and key of each
        // member.
        struct Page {
            std::string file, title, key;
            std::vector<SheetEntry> entries;
        };
        std::vector<Page> pages;
        for (auto& [group, members] : groups) {
            std::sort(members.begin(), members.end(),
                      [&](size_t a, size_t b) { return resolved[a].name < resolved[b].name; });
            // Rounds up: 96 members give (96 + 95) / 96 = 1 page and 97 give 2. A single page
            // carries no number in its file name or title.
            int count = int((members.size() + kSheetPage - 1) / kSheetPage);
            for (int p = 0; p < count; ++p) {
                Page page;
                page.file = (fs::path(o.sheetsDir) / (group + (count > 1 ? "-" + std::to_string(p + 1) : "") + ".png")).string();
                page.title = group + (count > 1 ? " " + std::to_string(p + 1) + "/" + std::to_string(count) : "");
                Hash h;
                h.add(shared);
                // The last page is cut short: of 100 members, p = 0 takes 0 to 95 and p = 1 takes
                // 96 to 99.
                for (size_t m = p * kSheetPage; m < std::min(members.size(), size_t(p + 1) * kSheetPage); ++m) {
                    const auto& r = resolved[members[m]];
                    page.entries.push_back({r.name, r.width, r.height, r.line->painter, (fs::path(o.outDir) / r.name).string()});
                    // Through the picture's key, a change to its inputs makes the page stale too.
                    h.add(r.name).add(keys[members[m]]);
                }
                page.key = h.hex();
                pages.push_back(std::move(page));
            }
        }
        const fs::path sheetState = fs::path(o.stateDir) / "sheet-manifest.tsv";
        std::map<std::string, std::string> oldSheets;
        {
            std::ifstream in(sheetState);
            std::string file, key;
            while (in >> file >> key) oldSheets[file] = key;
        }
        std::vector<size_t> redo;
        // A page missing from the old list gets an empty key there and so counts as changed.
        for (size_t i = 0; i < pages.size(); ++i)
            if (o.force || oldSheets[pages[i].file] != pages[i].key || !fs::exists(pages[i].file)) redo.push_back(i);
        // Needed here too, since the earlier call is skipped when no picture is stale, as when
        // only a sheet was deleted.
        if (!redo.empty()) FcInit();
        parallelFor(redo.size(), jobs, [&](size_t k) {
            auto& page = pages[redo[k]];
            try {
                drawContactSheet(page.file, page.title, page.entries);
            } catch (const std::exception& e) {
                std::lock_guard lock(mutex);
                failures.push_back(std::string("contact sheet: ") + e.what());
                // This word cannot equal a page's hash, so the next run draws the page again.
                page.key = "failed";
            }
        });
        sheetsDrawn = int(redo.size());
        std::ostringstream s;
        // Lists the current pages, redrawn or not, so entries of pages that no longer exist drop
        // out.
        for (const auto& page : pages) s << page.file << "\t" << page.key << "\n";
        writeFileAtomically(sheetState, s.str());
    }

    for (const auto& f : failures) std::cerr << "artgen: error: " << f << "\n";
    // A failed run leaves the file times and the stamp alone, but the pictures that did succeed
    // are already in the manifest and need no second drawing.
    if (!failures.empty()) return 1;
    for (const auto& r : resolved) touch(fs::path(o.outDir) / r.name);
    // Comes after the pictures are touched, so the stamp is written only by a run that had no
    // failures.
    if (!o.stamp.empty()) {
        std::ofstream(o.stamp, std::ios::trunc) << resolved.size() << " pictures\n";
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!o.quiet) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "artgen: %zu pictures, %zu drawn on %d threads, %d sheets, %.2f s\n",
                      resolved.size(), todo.size(), jobs, sheetsDrawn, seconds);
        std::cout << buf;
        // Both byte totals cover just the pictures drawn in this run, so there is nothing to print
        // when none were.
        if (!o.pngquant.empty() && !todo.empty()) {
            std::snprintf(buf, sizeof buf, "artgen: %zu of them in a palette, %ju bytes as drawn, %ju kept\n",
                          paletteForms, bytesDrawn, bytesKept);
            std::cout << buf;
        }
    }
    return 0;
}

}  // namespace artgen
