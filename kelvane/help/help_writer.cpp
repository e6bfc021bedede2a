// Writes the user guide as a PDF at build time: kelvane-help <guide.txt> <help_en.pdf>.
//
// The guide's source is plain text with a few marks at the start of a line:
//   "# "  the title          "## " a section          "- " a list item
//   "| a | b |" a row of a two-column table (the keys)
// Other lines join into paragraphs; a blank line ends one, and an indented line continues the
// list item above it.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr int kResolution = 300;    // dots per inch of the PDF's layout
constexpr qreal kBodyPoints = 10.5; // the text's size

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

QString Html(const QStringList& lines) {
    QString html = QStringLiteral("<html><body>");
    QString paragraph;
    QString item;
    bool inList = false, inTable = false;
    auto endParagraph = [&] {
        if (!paragraph.isEmpty())
            html += QStringLiteral("<p>") + Escaped(paragraph) + QStringLiteral("</p>");
        paragraph.clear();
    };
    auto endItem = [&] {
        if (!item.isEmpty())
            html += QStringLiteral("<li>") + Escaped(item) + QStringLiteral("</li>");
        item.clear();
    };
    auto endBlocks = [&] {
        endParagraph();
        endItem();
        if (inList)
            html += QStringLiteral("</ul>");
        if (inTable)
            html += QStringLiteral("</table>");
        inList = inTable = false;
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            endBlocks();
        } else if (raw.startsWith(QStringLiteral("## "))) {
            endBlocks();
            html += QStringLiteral("<h2>") + Escaped(line.mid(3)) + QStringLiteral("</h2>");
        } else if (raw.startsWith(QStringLiteral("# "))) {
            endBlocks();
            html += QStringLiteral("<h1>") + Escaped(line.mid(2)) + QStringLiteral("</h1>");
        } else if (raw.startsWith(QStringLiteral("- "))) {
            endParagraph();
            endItem();
            if (!inList)
                html += QStringLiteral("<ul>");
            inList = true;
            item = line.mid(2);
        } else if (raw.startsWith(QStringLiteral("|"))) {
            endParagraph();
            if (!inTable)
                html += QStringLiteral("<table cellpadding=\"3\">");
            inTable = true;
            html += QStringLiteral("<tr>");
            const QStringList cells = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
            for (int i = 0; i < cells.size(); ++i)
                html += (i == 0 ? QStringLiteral("<td><b>") : QStringLiteral("<td>")) +
                        Escaped(cells[i].trimmed()) +
                        (i == 0 ? QStringLiteral("</b></td>") : QStringLiteral("</td>"));
            html += QStringLiteral("</tr>");
        } else if (inList && raw.startsWith(QLatin1Char(' '))) {
            item += QLatin1Char(' ') + line;
        } else {
            paragraph += (paragraph.isEmpty() ? QString() : QStringLiteral(" ")) + line;
        }
    }
    endBlocks();
    return html + QStringLiteral("</body></html>");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvane-help <guide.txt> <help_en.pdf>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kelvane-help: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(source.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));

    // Written beside the target and renamed over it, so a failed run leaves no half a guide.
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    {
        QPdfWriter writer(partial);
        writer.setResolution(kResolution);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // The document keeps a margin of its own when it prints.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Vanter Ferolin: a short guide"));
        writer.setCreator(QStringLiteral("kelvane-help"));
        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSizeF(kBodyPoints);
        // No ligatures: a reader searching for "file" finds it.
        font.setStyleStrategy(QFont::PreferNoShaping);
        document.setDefaultFont(font);
        document.setHtml(Html(lines));
        document.print(&writer);
    }
    if (QFileInfo(partial).size() <= 0) {
        std::fprintf(stderr, "kelvane-help: no PDF was written to %s\n", argv[2]);
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        std::fprintf(stderr, "kelvane-help: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
