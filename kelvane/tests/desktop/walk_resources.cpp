#include "kelvane/tests/desktop/walk_resources.h"

#include <QStringList>

#include <cstdio>
#include <sstream>

namespace desktop {

QString MenuNode::Shown() const {
    QString t = text.section(QLatin1Char('\t'), 0, 0);
    t.remove(QLatin1Char('&'));
    return t;
}

std::string Accelerator::Combo() const {
    constexpr unsigned kShift = 4, kControl = 8, kAlt = 16;
    std::string combo;
    if (flags & kControl)
        combo += "ctrl+";
    if (flags & kAlt)
        combo += "alt+";
    if (flags & kShift)
        combo += "shift+";
    constexpr unsigned kDelete = 0x2E, kInsert = 0x2D, kF1 = 0x70, kF12 = 0x7B;
    if (key >= 'A' && key <= 'Z')
        combo += char(key - 'A' + 'a');
    else if (key >= '0' && key <= '9')
        combo += char(key);
    else if (key >= kF1 && key <= kF12)
        combo += "F" + std::to_string(key - kF1 + 1);
    else if (key == kDelete)
        combo += "Delete";
    else if (key == kInsert)
        combo += "Insert";
    else
        combo += "unknown-key-" + std::to_string(key);
    return combo;
}

const std::vector<MenuNode>* ProgramResources::Menu(unsigned resource) const {
    for (const auto& m : menus)
        if (m.first == resource)
            return &m.second;
    return nullptr;
}

std::vector<Accelerator> ProgramResources::Accelerators(unsigned table) const {
    std::vector<Accelerator> out;
    for (const Accelerator& a : accelerators)
        if (a.table == table)
            out.push_back(a);
    return out;
}

std::vector<ToolBarItem> ProgramResources::ToolBar(unsigned toolbar) const {
    std::vector<ToolBarItem> out;
    for (const ToolBarItem& t : toolbars)
        if (t.toolbar == toolbar)
            out.push_back(t);
    return out;
}

bool ReadProgramResources(ProgramResources* into, std::string* why) {
    FILE* pipe = ::popen("QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "
                         "'" KELVANE_RESOURCE_LIST "' 2>/dev/null",
                         "r");
    if (!pipe) {
        *why = "cannot run " KELVANE_RESOURCE_LIST;
        return false;
    }
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    const int status = ::pclose(pipe);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (f.size() >= 6 && f[0] == QLatin1String("menu")) {
            const unsigned resource = f[1].toUInt();
            auto* top = const_cast<std::vector<MenuNode>*>(into->Menu(resource));
            if (!top) {
                into->menus.push_back({resource, {}});
                top = &into->menus.back().second;
            }
            // The path's last position is the new item's; the ones before lead to its popup.
            const QStringList path = f[2].split(QLatin1Char('.'));
            std::vector<MenuNode>* level = top;
            for (int i = 0; i + 1 < path.size() && level; ++i) {
                const int at = path[i].toInt();
                level = at < int(level->size()) ? &(*level)[size_t(at)].items : nullptr;
            }
            if (!level)
                continue;
            MenuNode node;
            node.kind = f[3] == QLatin1String("P")   ? MenuNode::kPopup
                        : f[3] == QLatin1String("-") ? MenuNode::kSeparator
                                                     : MenuNode::kCommand;
            node.id = f[4].toUInt();
            node.text = f.mid(5).join(QLatin1Char('\t'));
            level->push_back(node);
        } else if (f.size() == 5 && f[0] == QLatin1String("accel")) {
            into->accelerators.push_back(
                {f[1].toUInt(), f[2].toUInt(), f[3].toUInt(), f[4].toUInt()});
        } else if (f.size() == 4 && f[0] == QLatin1String("toolbar")) {
            into->toolbars.push_back({f[1].toUInt(), f[2].toInt(), f[3].toUInt()});
        }
    }
    if (status != 0 || into->menus.empty()) {
        *why = "the resource lister said nothing (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

} // namespace desktop
