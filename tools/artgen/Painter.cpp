#include "Painter.h"

namespace artgen {

Registry& Registry::instance() {
    static Registry registry;
    return registry;
}

void Registry::add(const char* name, PaintFn fn, const char* file) {
    std::string path = file;
    // Keep the path relative to the generator's folder, so the key does not depend on where
    // the tree was checked out.
    const std::string marker = "tools/artgen/";
    size_t at = path.rfind(marker);
    if (at != std::string::npos) path = path.substr(at + marker.size());
    if (find(name)) {
        problems_.push_back(std::string("painter '") + name + "' is defined twice (" + find(name)->file + ", " +
                            path + ")");
        return;
    }
    painters_.push_back({name, fn, path});
}

const PainterInfo* Registry::find(const std::string& name) const {
    for (const auto& p : painters_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace artgen
