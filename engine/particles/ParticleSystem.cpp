/*
 * Loads emitter settings from a property list into a Config, then emits, moves and draws particles
 * by them. init() sets config_, which update(), draw() and the getters read afterwards. A particle
 * sits in particles_ while alive and in the config's pool while dead, passing between the two
 * instead of being freed. It stores its birth point apart from its offset from that point;
 * originNow() gives the emitter's present point in the same space, and the difference between the
 * two lets draw() and particlePositions() leave older particles behind when an ungrouped emitter
 * moves.
 */
#include "engine/particles/ParticleSystem.h"

#include <SDL.h>
#include <plist/plist.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/EmbeddedImage.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlistLimits.h"
#include "engine/render/PictureDecode.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// A file asking for more is damaged or careless; this many already fills the screen.
constexpr int kMaxParticles = 5000;
// Particle files are a few KB; one carrying its picture (base64 of a small PNG) stays well
// below this. Their trees are one dictionary deep.
constexpr size_t kMaxFileBytes = 2u << 20;
constexpr PlistLimits kPlistLimits{kMaxFileBytes, 16, 4096};
constexpr float kPi = 3.14159265358979f;

float rand11() {
    return randomMinus1To1();
}

// Accepts regular files only, so a directory with a matching name counts as missing.
bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Keeps the trailing slash so a file name can be appended directly: "fx/a.plist" gives "fx/", and
// "a.plist" gives an empty string.
std::string dirOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads the emitter keys, remembering the first problem so the file gets exactly one log line.
class KeyReader {
  public:
    // The tree is borrowed, not owned: it must stay alive for as long as the reader is used, and
    // the caller frees it.
    explicit KeyReader(plist_t dict) : dict_(dict) {}
    const std::string& problem() const { return problem_; }

    // Values beyond `limit` are damage, not settings.
    float number(const char* key, float fallback, double limit = 1e7) {
        // A missing key is no problem and yields the fallback. A present but unusable value yields
        // 0 and is recorded in problem(), so callers may go on reading and check once at the end.
        plist_t n = plist_dict_get_item(dict_, key);
        if (!n) return fallback;
        double v = 0;
        switch (plist_get_node_type(n)) {
            case PLIST_REAL:
                plist_get_real_val(n, &v);
                break;
            case PLIST_UINT: {
                uint64_t u = 0;
                plist_get_uint_val(n, &u);
                // The signed cast restores a negative integer that arrives as its 64-bit pattern:
                // all bits set becomes -1 instead of about 1.8e19, which the limit would refuse.
                v = double(int64_t(u));
                break;
            }
            case PLIST_BOOLEAN: {
                uint8_t b = 0;
                plist_get_bool_val(n, &b);
                v = b;
                break;
            }
            case PLIST_STRING: {
                // Some editors write numbers as strings.
                const char* s = plist_get_string_ptr(n, nullptr);
                char* end = nullptr;
                // strtod sets errno on a range error but does not clear it on success, so a stale
                // value has to be wiped first.
                errno = 0;
                v = s ? std::strtod(s, &end) : 0;
                // Refuses text with nothing numeric in it (end == s), text with a tail such as
                // "12px", and values a double cannot hold.
                if (!s || end == s || *end != '\0' || errno == ERANGE) return fail(key, "is not a number");
                break;
            }
            default:
                return fail(key, "is not a number");
        }
        // NaN needs the isfinite test, because it compares false with any limit. With the default
        // limit of 1e7 the result also fits an int, which the casts in init() rely on.
        if (!std::isfinite(v) || std::fabs(v) > limit) return fail(key, "is out of range");
        return float(v);
    }

    std::string string(const char* key) {
        plist_t n = plist_dict_get_item(dict_, key);
        if (!n) return {};
        // As with numbers, a missing key is silently empty while a value of the wrong type is
        // recorded as a problem.
        if (plist_get_node_type(n) != PLIST_STRING) {
            fail(key, "is not a string");
            return {};
        }
        const char* s = plist_get_string_ptr(n, nullptr);
        return s ? std::string(s) : std::string();
    }

    bool has(const char* key) const { return plist_dict_get_item(dict_, key) != nullptr; }

  private:
    float fail(const char* key, const char* what) {
        // Later problems are dropped, so the message names the first bad key in reading order.
        if (problem_.empty()) problem_ = std::string("\"") + key + "\" " + what;
        return 0;
    }
    plist_t dict_;
    std::string problem_;
};

// Base values and variances for red, green, blue and alpha, in that order; a particle starts from
// v plus or minus up to var.
struct ColorRange {
    float v[4];
    float var[4];
};

}  // namespace

// State of one particle. pos is relative to origin, the emitter's point at birth, and the delta
// fields are changes per second. angle and degreesPerSecond both hold radians, since
// initParticle() converts them. Gravity mode uses dir and the accelerations; radius mode uses
// angle, radius and their rates.
struct ParticleSystem::Particle {
    Vec2 pos, dir, origin;
    float color[4], deltaColor[4];
    float size, deltaSize, rotation, deltaRotation, timeToLive;
    float radialAccel, tangentialAccel;
    float angle, degreesPerSecond, radius, deltaRadius;
};

// Settings as read from the file, plus the resources that live as long as they do. The defaults
// emit nothing, which is what a refused file gets.
struct ParticleSystem::Config {
    enum class Mode { Gravity, Radius };
    enum class Positions { Free, Relative, Grouped };
    Mode mode = Mode::Gravity;
    Positions positions = Positions::Free;
    int maxParticles = 0;
    float emissionRate = 0;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    Vec2 sourceVar;
    ColorRange startColor{}, endColor{};
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    // gravity mode
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // radius mode
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendMode blend = BlendMode::Alpha;
    Texture* texture = nullptr;   // one reference held
    std::vector<Particle*> pool;  // dead particles kept for reuse

    // Frees dead particles only. The live ones belong to particles_, and a pointer must never be
    // in both lists or it would be deleted twice.
    ~Config() {
        if (texture) texture->release();
        for (Particle* p : pool) delete p;
    }
};

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeNode<ParticleSystem>(plistFile);
}

ParticleSystem::ParticleSystem(std::string file) : file_(std::move(file)) {}

// Live particles are deleted here and pooled ones by ~Config, which also releases the texture.
ParticleSystem::~ParticleSystem() {
    for (Particle* p : particles_) delete p;
    delete config_;
}

namespace {

// Maps a source and destination factor pair to a blend mode: (770, 1) and (1, 1) are additive, (1,
// 0) is no blending, and every other pair falls back to alpha.
BlendMode blendFromGl(int src, int dst) {
    constexpr int kOne = 1, kSrcAlpha = 770, kZero = 0;
    if (dst == kOne && (src == kSrcAlpha || src == kOne)) return BlendMode::Additive;
    if (src == kOne && dst == kZero) return BlendMode::None;
    // (770, 771) and the premultiplied (1, 771): our pictures keep straight alpha, so both look
    // right with plain alpha blending.
    return BlendMode::Alpha;
}

// Writes *error only on failure. Callers pass in an empty string and take it still being empty as
// success.
std::string readFile(const std::string& path, std::string* error) {
    std::string data;
    FileProblem problem;
    if (!readRegularFile(path, kMaxFileBytes, data, problem))
        *error = problem.kind == FileProblem::TooLarge    ? "is too large"
                 : problem.kind == FileProblem::NotRegular ? "is not a regular file"
                                                           : "cannot be read";
    return data;
}

// Absolute and empty names pass through unchanged; with a search path of "assets", "fx/a.plist"
// becomes "assets/fx/a.plist".
std::string pathOf(const std::string& file) {
    const std::string& search = TextureCache::instance().searchPath();
    if (file.empty() || file[0] == '/') return file;
    return (search.empty() ? std::string() : search + "/") + file;
}

// A name init() takes from the assets folder through the cache.
bool inAssets(const std::string& textureName) {
    const std::string& search = TextureCache::instance().searchPath();
    // Two dots anywhere rule a name out, so "../a.png" is refused and so is "a..b.png".
    return !textureName.empty() && textureName.find("..") == std::string::npos &&
           fileExists((search.empty() ? std::string() : search + "/") + textureName);
}

}  // namespace

// Returns the picture name only when init() would take it from the assets folder through the
// cache. A picture beside the particle file, an embedded one, a missing one or an unreadable file
// all give an empty string. The file is read and parsed on each call.
std::string ParticleSystem::pictureOf(const std::string& plistFile) {
    std::string problem;
    const std::string data = readFile(pathOf(plistFile), &problem);
    if (!problem.empty()) return {};
    plist_t root = parsePlist(data, kPlistLimits, &problem);
    std::string name;
    // The problem test must come first, since root may be null after a failed parse.
    if (problem.empty() && plist_get_node_type(root) == PLIST_DICT) {
        plist_t n = plist_dict_get_item(root, "textureFileName");
        if (n && plist_get_node_type(n) == PLIST_STRING) name = plist_get_string_ptr(n, nullptr);
    }
    // name already holds its own copy of the text; the pointer from the tree is invalid after
    // this.
    if (root) plist_free(root);
    return inAssets(name) ? name : std::string();
}

// Works in stages gated by problem: read, parse, take the keys, clamp, find the picture. The first
// stage that fails makes the later ones skip, and the end of the function installs either the
// filled Config or an empty one. It returns true in both cases. Run it once per object, because
// config_ is overwritten without deleting an earlier one.
bool ParticleSystem::init() {
    // Whatever is wrong with the file, the node exists and simply emits nothing.
    const std::string path = pathOf(file_);

    std::string problem;
    std::string data = readFile(path, &problem);
    plist_t root = nullptr;
    if (problem.empty()) root = parsePlist(data, kPlistLimits, &problem);
    if (problem.empty() && plist_get_node_type(root) != PLIST_DICT) problem = "holds no emitter settings";

    // Settings are built aside and handed over only on success. On a problem this copy is
    // destroyed on return, along with any texture it holds.
    auto cfg = std::make_unique<Config>();
    if (problem.empty()) {
        KeyReader k(root);
        Config& c = *cfg;
        if (!k.has("maxParticles")) problem = "has no \"maxParticles\"";
        if (!k.has("particleLifespan")) problem = "has no \"particleLifespan\"";
        // Absurd counts are clamped below rather than refused.
        float maxParticles = k.number("maxParticles", 0, 1e30);
        c.life = std::max(0.0f, k.number("particleLifespan", 0));
        c.lifeVar = k.number("particleLifespanVariance", 0);
        c.angle = k.number("angle", 0);
        c.angleVar = k.number("angleVariance", 0);
        duration_ = k.number("duration", -1);
        // Any negative duration is folded into -1, which update() treats as endless. 0 is
        // different: it stops after one emitting step.
        if (duration_ < 0) duration_ = -1;
        c.sourceVar = {k.number("sourcePositionVariancex", 0), k.number("sourcePositionVariancey", 0)};
        static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) {
            std::string ch = kChannels[i];
            // The joined key, such as "startColorRed", is a temporary that lives until the end of
            // this statement, long enough for number() to use its pointer. Missing colours default
            // to 1, opaque white.
            c.startColor.v[i] = k.number(("startColor" + ch).c_str(), 1);
            c.startColor.var[i] = k.number(("startColorVariance" + ch).c_str(), 0);
            c.endColor.v[i] = k.number(("finishColor" + ch).c_str(), 1);
            c.endColor.var[i] = k.number(("finishColorVariance" + ch).c_str(), 0);
        }
        c.startSize = k.number("startParticleSize", 0);
        c.startSizeVar = k.number("startParticleSizeVariance", 0);
        c.endSize = k.number("finishParticleSize", -1);
        c.endSizeVar = k.number("finishParticleSizeVariance", 0);
        c.startSpin = k.number("rotationStart", 0);
        c.startSpinVar = k.number("rotationStartVariance", 0);
        c.endSpin = k.number("rotationEnd", 0);
        c.endSpinVar = k.number("rotationEndVariance", 0);
        c.blend =
            blendFromGl(int(k.number("blendFuncSource", 770)), int(k.number("blendFuncDestination", 771)));

        // A bad value reads as 0 and takes the gravity branch, which does no harm because the
        // recorded problem is picked up below before anything is used. Fractions are cut off, so
        // 1.5 counts as 1.
        int type = int(k.number("emitterType", 0));
        if (type == 1) {
            c.mode = Config::Mode::Radius;
            // Particles start at maxRadius and end at minRadius, so they normally travel inwards.
            // rotationIsDir stays false in this mode, leaving the sprite's spin to the rotation
            // settings.
            c.startRadius = k.number("maxRadius", 0);
            c.startRadiusVar = k.number("maxRadiusVariance", 0);
            c.endRadius = k.number("minRadius", 0);
            c.endRadiusVar = k.number("minRadiusVariance", 0);
            c.rotatePerSecond = k.number("rotatePerSecond", 0);
            c.rotatePerSecondVar = k.number("rotatePerSecondVariance", 0);
        } else if (type == 0) {
            c.gravity = {k.number("gravityx", 0), k.number("gravityy", 0)};
            c.speed = k.number("speed", 0);
            c.speedVar = k.number("speedVariance", 0);
            c.radialAccel = k.number("radialAcceleration", 0);
            c.radialAccelVar = k.number("radialAccelVariance", 0);
            c.tangentialAccel = k.number("tangentialAcceleration", 0);
            c.tangentialAccelVar = k.number("tangentialAccelVariance", 0);
            c.rotationIsDir = k.number("rotationIsDir", 0) != 0;
        } else if (problem.empty()) {
            problem = "has an unknown \"emitterType\" " + std::to_string(type);
        }
        int positions = int(k.number("positionType", 0));
        // Values other than 1 and 2 fall back to free positioning without being reported.
        c.positions = positions == 2   ? Config::Positions::Grouped
                      : positions == 1 ? Config::Positions::Relative
                                       : Config::Positions::Free;

        std::string textureName = k.string("textureFileName");
        std::string imageData = k.string("textureImageData");
        // A message set earlier, such as a missing required key, wins over the reader's.
        if (problem.empty() && !k.problem().empty()) problem = k.problem();

        if (problem.empty()) {
            // Compared as a float before the cast, because a value up to 1e30 passes the reader
            // and would not fit an int.
            if (maxParticles > kMaxParticles) {
                log("particle file %s asks for %.0f particles; using %d", file_.c_str(), maxParticles,
                    kMaxParticles);
                maxParticles = kMaxParticles;
            }
            c.maxParticles = int(std::max(0.0f, maxParticles));  // clamped above: the cast is safe
            float rate = k.has("emissionRate") ? k.number("emissionRate", 0) : 0;
            // Without a positive rate, the emitter gets the one that keeps it full: 100 particles
            // living 2 seconds give 50 per second. A zero lifespan gives a rate of 0 and so no
            // particles.
            c.emissionRate = rate > 0 ? rate : (c.life > 0 ? float(c.maxParticles) / c.life : 0);

            // Sizes and rates beyond what any emitter needs are brought back into range, with
            // one line naming them.
            std::string clamped;
            // Clamps in place and collects the names of the changed keys, so that one log line
            // covers them all.
            auto clampTo = [&](float& v, float lo, float hi, const char* key) {
                float was = v;
                v = std::clamp(v, lo, hi);
                if (v != was) clamped += std::string(clamped.empty() ? "" : ", ") + key;
            };
            // (Each particle's own size is kept within 0..kMaxParticleSize as well.)
            clampTo(c.startSize, -kMaxParticleSize, kMaxParticleSize, "startParticleSize");
            // Negative bases are kept, as variance can still lift single particles above zero: a
            // size of -5 with a variance of 8 reaches up to 3.
            clampTo(c.startSizeVar, -kMaxParticleSize, kMaxParticleSize, "startParticleSizeVariance");
            clampTo(c.endSize, -kMaxParticleSize, kMaxParticleSize, "finishParticleSize");
            clampTo(c.endSizeVar, -kMaxParticleSize, kMaxParticleSize, "finishParticleSizeVariance");
            clampTo(c.emissionRate, 0, kMaxEmissionRate, "emissionRate");
            if (!clamped.empty())
                log("particle file %s has values out of range (%s); they are clamped", file_.c_str(), clamped.c_str());

            // The picture: beside the assets, else beside the particle file, else the embedded
            // data, else the cache's visible placeholder for the missing name.
            std::string besidePlist = dirOf(path) + textureName;
            if (inAssets(textureName)) {
                c.texture = TextureCache::instance().addImage(textureName);
                // Takes the reference that ~Config releases. The embedded picture further down
                // needs no retain because its reference already belongs to the caller.
                c.texture->retain();
            } else if (!textureName.empty() && textureName.find("..") == std::string::npos &&
                       textureName[0] != '/' && fileExists(besidePlist)) {
                std::string why;
                // Once a file is found here, failing to load it is a problem for the whole
                // emitter; the embedded data is not tried as a second choice.
                SDL_Surface* s = loadPicture(besidePlist, &why);
                if (s) c.texture = Texture::createFromSurface(s, textureName);
                if (!c.texture)
                    problem = "has a picture that cannot be loaded: " + textureName + (why.empty() ? "" : " (" + why + ")");
            } else if (!imageData.empty()) {
                std::string why;
                c.texture = decodeEmbeddedImage(imageData, file_ + "#textureImageData", &why);
                if (!c.texture) problem = "has bad \"textureImageData\" (" + why + ")";
            } else if (!textureName.empty()) {
                c.texture = TextureCache::instance().addImage(textureName);
                c.texture->retain();
            } else {
                problem = "names no picture";
            }
        }
    }
    // Freed on every path, including a refused file; the strings and numbers kept from the tree
    // are copies.
    if (root) plist_free(root);

    if (!problem.empty()) {
        report(file_, "particle file %s %s; the emitter stays empty", file_.c_str(), problem.c_str());
        // The empty Config has a rate of 0, so update() skips the emitting block and elapsed_
        // stays put. Such an emitter remains active until stopSystem() is called, even if the file
        // gave a duration.
        config_ = new Config();
        valid_ = false;
        // Start and stop still work as asked, so the game's own logic sees the same states
        // whatever the file holds; there is just nothing to emit.
        active_ = true;
        return true;
    }
    config_ = cfg.release();
    valid_ = true;
    active_ = true;  // an emitter starts emitting as soon as it exists
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Restarts from nothing: live particles vanish at once and go to the pool for reuse. config_ is
// used unchecked because particles exist only after update() has run with one.
void ParticleSystem::start() {
    for (Particle* p : particles_) config_->pool.push_back(p);
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = true;
}

// Ends emission only. Particles already alive keep moving in update() until their time runs out;
// start() is what clears them.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Emits first and then steps every particle, so a newborn is aged and moved by the full dt in the
// same call. One born with no lifetime goes straight back to the pool without being drawn.
void ParticleSystem::update(float dt) {
    if (!config_ || dt <= 0) return;
    Config& c = *config_;
    Vec2 origin = originNow();

    if (active_ && c.emissionRate > 0) {
        if (particles_.size() < size_t(c.maxParticles)) {
            // Carries fractions over between frames: 50 per second at a dt of 0.05 adds 2.5, which
            // makes two particles and leaves 0.5 for the next frame.
            emitCounter_ += dt * c.emissionRate;
            while (emitCounter_ >= 1 && particles_.size() < size_t(c.maxParticles)) {
                emitCounter_ -= 1;
                Particle* p;
                if (!c.pool.empty()) {
                    p = c.pool.back();
                    c.pool.pop_back();
                } else {
                    p = new Particle();
                }
                initParticle(*p, origin);
                particles_.push_back(p);
            }
        } else {
            // While the emitter is full, the saved-up count is held to at most one particle, so a
            // freed slot does not set off a burst.
            emitCounter_ = std::min(emitCounter_, 1.0f);
        }
        elapsed_ += dt;
        // elapsed_ is compared only after emission, so the step that crosses the duration still
        // emits its particles.
        if (duration_ >= 0 && elapsed_ >= duration_) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = *particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            c.pool.push_back(particles_[i]);
            // Fills the gap with the last particle and shrinks the list, which is cheap but does
            // not keep the order. i stays where it is so that the particle moved in gets its own
            // step.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (c.mode == Config::Mode::Gravity) {
            Vec2 radial;
            // pos is measured from the birth point, so a positive radial acceleration pushes away
            // from it. Exactly at that point radial stays zero, which avoids dividing by zero.
            float len = p.pos.length();
            if (len > 0) radial = p.pos / len;
            // radial turned a quarter turn counterclockwise: (1, 0) becomes (0, 1).
            Vec2 tangential{-radial.y, radial.x};
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
            // The sign flips because rotation counts clockwise: moving straight up, (0, 1), gives
            // -90. A particle at rest keeps its last rotation, as it has no direction to follow.
            if (c.rotationIsDir && (p.dir.x != 0 || p.dir.y != 0))
                p.rotation = -std::atan2(p.dir.y, p.dir.x) * 180 / kPi;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius each step instead of accumulated. The
            // minus signs put angle 0 on the left, matching initParticle().
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        for (int k = 0; k < 4; ++k) p.color[k] += p.deltaColor[k] * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (!c.rotationIsDir) p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Waits until emission has ended and the last particle is gone. It must stay the last
    // statement, since removal may drop the last reference to this node.
    if (autoRemove_ && !active_ && particles_.empty() && getParent()) removeFromParent();
}

// Sets up a new or recycled particle. A recycled one still holds its old values, so every field
// that the current mode reads must be written here. Each property draws its own random number: a
// lifespan of 2 with a variance of 0.5 gives 1.5 to 2.5 seconds.
void ParticleSystem::initParticle(Particle& p, Vec2 origin) {
    const Config& c = *config_;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * rand11());
    // Keep life positive so the deltas below stay finite.
    float life = std::max(p.timeToLive, 1e-4f);
    p.pos = {c.sourceVar.x * rand11(), c.sourceVar.y * rand11()};
    p.origin = origin;
    for (int k = 0; k < 4; ++k) {
        float s = std::clamp(c.startColor.v[k] + c.startColor.var[k] * rand11(), 0.0f, 1.0f);
        float e = std::clamp(c.endColor.v[k] + c.endColor.var[k] * rand11(), 0.0f, 1.0f);
        p.color[k] = s;
        // Change per second that reaches the end value just as life runs out: fading from 1 to 0
        // over 2 seconds gives -0.5.
        p.deltaColor[k] = (e - s) / life;
    }
    p.size = std::clamp(c.startSize + c.startSizeVar * rand11(), 0.0f, kMaxParticleSize);
    // A finish size of -1 means "same as the start".
    float endSize =
        c.endSize == -1 ? p.size : std::clamp(c.endSize + c.endSizeVar * rand11(), 0.0f, kMaxParticleSize);
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = c.startSpin + c.startSpinVar * rand11();
    float endSpin = c.endSpin + c.endSpinVar * rand11();
    p.deltaRotation = (endSpin - p.rotation) / life;

    float a = (c.angle + c.angleVar * rand11()) * kPi / 180;
    if (c.mode == Config::Mode::Gravity) {
        float speed = c.speed + c.speedVar * rand11();
        // A negative speed, possible when the variance exceeds the base, sends the particle the
        // opposite way.
        p.dir = Vec2{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * rand11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rand11();
        // Same clockwise convention as in update(): an angle of 90 gives -90, so the sprite is
        // aligned before its first step.
        if (c.rotationIsDir) p.rotation = -a * 180 / kPi;
    } else {
        p.radius = c.startRadius + c.startRadiusVar * rand11();
        float endRadius = c.endRadius + c.endRadiusVar * rand11();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = a;
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rand11()) * kPi / 180;
        // Replaces the position drawn from the source variance above, which therefore has no
        // effect in radius mode.
        p.pos = {-std::cos(a) * p.radius, -std::sin(a) * p.radius};
    }
}

// The emitter's point in the space where births are recorded: world for free, the parent's for
// relative, and a constant zero for grouped, where particles follow the node entirely. Callers
// must have checked config_.
Vec2 ParticleSystem::originNow() const {
    switch (config_->positions) {
        case Config::Positions::Free:
            return nodeToWorldTransform().apply({0, 0});
        case Config::Positions::Relative:
            return getPosition();
        case Config::Positions::Grouped:
            break;
    }
    return {};
}

// Like the getters below, returns a neutral value before init() has set config_, and otherwise the
// value after clamping.
float ParticleSystem::getEmissionRate() const {
    return config_ ? config_->emissionRate : 0;
}
// The cap on live particles, not the number alive now.
int ParticleSystem::getTotalParticles() const {
    return config_ ? config_->maxParticles : 0;
}
BlendMode ParticleSystem::getBlendMode() const {
    return config_ ? config_->blend : BlendMode::Alpha;
}
float ParticleSystem::getStartSize() const {
    return config_ ? config_->startSize : 0;
}
float ParticleSystem::getEndSize() const {
    return config_ ? config_->endSize : 0;
}
// Borrowed pointer: the Config holds the reference, so retain it to keep it past this node's life.
// Null when the file was refused.
const Texture* ParticleSystem::getTexture() const {
    return config_ ? config_->texture : nullptr;
}

// Positions in the node's own coordinates, with the same correction as draw(); a change to one has
// to be made in the other.
std::vector<Vec2> ParticleSystem::particlePositions() const {
    std::vector<Vec2> out;
    if (!config_) return out;
    AffineTransform linear =
        config_->positions == Config::Positions::Free ? nodeToWorldTransform() : nodeToParentTransform();
    // Only a difference between two points is converted, so translation must not take part. If the
    // emitter moved from x 100 to 130 at scale 2, the shift of -30 becomes -15 in node units, and
    // scaling brings it back to -30 on drawing.
    linear.tx = linear.ty = 0;
    AffineTransform back = linear.inverse();
    Vec2 now = originNow();
    for (const Particle* p : particles_) {
        Vec2 c = p->pos;
        if (config_->positions != Config::Positions::Grouped) c += back.apply(p->origin - now);
        out.push_back(c);
    }
    return out;
}

void ParticleSystem::draw(Renderer& r, const AffineTransform& toWorld, uint8_t drawnOpacity) {
    if (!config_ || !config_->texture || particles_.empty()) return;
    const Config& c = *config_;
    // Free particles stay where they were born in the world; relative ones in the parent.
    AffineTransform linear = c.positions == Config::Positions::Free ? toWorld : nodeToParentTransform();
    linear.tx = linear.ty = 0;
    AffineTransform back = linear.inverse();
    // Free particles take the present point from the toWorld passed in, so it agrees with the
    // transform used for the corners.
    Vec2 now = c.positions == Config::Positions::Free ? toWorld.apply({0, 0}) : originNow();

    Quad q;
    for (const Particle* pp : particles_) {
        const Particle& p = *pp;
        if (p.size <= 0) continue;
        Vec2 centre = p.pos;
        if (c.positions != Config::Positions::Grouped) centre += back.apply(p.origin - now);
        float h = p.size / 2;
        // Rotation is clockwise in degrees, like a node's.
        float rad = -p.rotation * kPi / 180;
        // Sine and cosine are scaled by half the size, which makes ex and ey half edges: size 10
        // unrotated gives (5, 0) and (0, 5), with corners 5 away from the centre on each axis.
        float cs = std::cos(rad) * h, sn = std::sin(rad) * h;
        Vec2 ex{cs, sn}, ey{-sn, cs};
        q.bl = toWorld.apply(centre - ex - ey);
        q.br = toWorld.apply(centre + ex - ey);
        q.tl = toWorld.apply(centre - ex + ey);
        q.tr = toWorld.apply(centre + ex + ey);
        // Colours can drift slightly outside 0..1 as the steps add up, and an unclamped value
        // would wrap in the byte. 0.5 becomes 128.
        auto ch = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        // Only alpha is scaled by the node's opacity, in keeping with straight alpha: 0.5 at an
        // opacity of 128 gives 64.
        Color4B tint{ch(p.color[0]), ch(p.color[1]), ch(p.color[2]),
                     uint8_t(std::lround(std::clamp(p.color[3], 0.0f, 1.0f) * drawnOpacity))};
        r.drawQuad(c.texture, q, tint, c.blend);
    }
}

}  // namespace engine
