// Draws the editor's bundled button images and its application icon into PNG files, at 16 and 32
// pixels (the program icon also at 48 and 64). Run it by hand when an image is to change:
//   drawicons <folder>
// The images are checked in; the program compiles them in and uses them where the desktop's
// icon theme has no image of its own.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 48);
const QColor kPaper(255, 255, 255);
const QColor kBlue(38, 104, 196);
const QColor kGold(222, 170, 40);
const QColor kRed(210, 40, 40);

// Round joins and caps soften stroke ends and corners, which at 16 pixels are only one or two
// pixels wide.
QPen Pen(const QColor& c, qreal w = 1.0) {
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// Draws a white sheet outlined in ink whose top-right corner is cut off by fold units and covered
// by a grey triangle; a fold of 0 skips the triangle and leaves a plain rectangle.
void Page(QPainter& p, QRectF r, qreal fold) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawPath(path);
    if (fold > 0) {
        QPainterPath corner;
        corner.moveTo(r.right() - fold, r.top());
        corner.lineTo(r.right() - fold, r.top() + fold);
        corner.lineTo(r.right(), r.top() + fold);
        p.setBrush(QColor(220, 224, 232));
        p.drawPath(corner);
    }
}

// Each pair is the x start and end of one horizontal stroke; the strokes sit step apart from y =
// top, and flat caps end them exactly at those x values.
void Lines(QPainter& p, const std::vector<std::pair<qreal, qreal>>& spans, qreal top, qreal step,
           const QColor& c = kInk) {
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::FlatCap));
    qreal y = top;
    for (const auto& [from, to] : spans) {
        p.drawLine(QPointF(from, y), QPointF(to, y));
        y += step;
    }
}

// The font's pixel size is the box height and the text is centred in the box, so a shorter or
// raised box makes room for marks drawn below it.
void Letter(QPainter& p, const QString& text, bool bold, bool italic, bool serif, QRectF box,
            const QColor& c = kInk) {
    QFont f(serif ? "DejaVu Serif" : "DejaVu Sans");
    f.setPixelSize(int(box.height()));
    f.setBold(bold);
    f.setItalic(italic);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

// The two directions mirror each other about x = 8: every x of one is 16 minus the matching x of
// the other, such as 3.5 and 12.5.
void Arrow(QPainter& p, bool toLeft) {
    // A curved arrow: an arc with a head at its start.
    QPainterPath arc;
    if (toLeft) {
        arc.moveTo(3.5, 7);
        arc.cubicTo(6, 3.5, 12.5, 4, 13, 9);
        arc.cubicTo(13, 11.5, 11.5, 13, 9.5, 13.5);
    } else {
        arc.moveTo(12.5, 7);
        arc.cubicTo(10, 3.5, 3.5, 4, 3, 9);
        arc.cubicTo(3, 11.5, 4.5, 13, 6.5, 13.5);
    }
    p.setPen(Pen(kBlue, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    QPolygonF head;
    if (toLeft)
        head << QPointF(1, 8.5) << QPointF(2.5, 3) << QPointF(7, 6.5);
    else
        head << QPointF(15, 8.5) << QPointF(13.5, 3) << QPointF(9, 6.5);
    p.setPen(Pen(kBlue, 1.0));
    p.setBrush(kBlue);
    p.drawPolygon(head);
}

void Indent(QPainter& p, bool more) {
    // Strokes fall at y 2.5, 5.25, 8, 10.75 and 13.5; the middle three start at 7.5, leaving room
    // left of them for the triangle between y 5.5 and 10.5.
    Lines(p, {{1.5, 14.5}, {7.5, 14.5}, {7.5, 14.5}, {7.5, 14.5}, {1.5, 14.5}}, 2.5, 2.75);
    QPolygonF head;
    // more points the triangle right (tip at x 5.5), less points it left (tip at x 1.5).
    if (more)
        head << QPointF(1.5, 5.5) << QPointF(5.5, 8) << QPointF(1.5, 10.5);
    else
        head << QPointF(5.5, 5.5) << QPointF(1.5, 8) << QPointF(5.5, 10.5);
    p.setPen(Pen(kBlue));
    p.setBrush(kBlue);
    p.drawPolygon(head);
}

// Each name becomes the file name of its image in every size folder; all drawings use the 16-unit
// grid that Render scales.
const std::vector<std::pair<QString, Draw>> kButtons = {
    {"new",
     [](QPainter& p) {
         // Coordinates ending in .5 put a one-unit pen on the middle of a pixel at 16 pixels, so
         // such strokes cover one pixel column instead of smearing over two.
         Page(p, QRectF(3.5, 1.5, 9, 13), 3.5);
         p.setPen(Pen(kGold, 1.4));
         p.drawLine(QPointF(12.5, 10), QPointF(12.5, 15));
         p.drawLine(QPointF(10, 12.5), QPointF(15, 12.5));
     }},
    {"open",
     [](QPainter& p) {
         p.setPen(Pen(QColor(150, 110, 20)));
         p.setBrush(QColor(240, 200, 90));
         p.drawPolygon(QPolygonF()
                       << QPointF(1.5, 3.5) << QPointF(6, 3.5) << QPointF(7.5, 5)
                       << QPointF(13.5, 5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5));
         p.setBrush(QColor(252, 226, 140));
         p.drawPolygon(QPolygonF() << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5)
                                   << QPointF(1.5, 13.5));
     }},
    {"save",
     [](QPainter& p) {
         p.setPen(Pen(QColor(20, 50, 110)));
         p.setBrush(kBlue);
         p.drawPolygon(QPolygonF() << QPointF(1.5, 1.5) << QPointF(12.5, 1.5) << QPointF(14.5, 3.5)
                                   << QPointF(14.5, 14.5) << QPointF(1.5, 14.5));
         p.setBrush(kPaper);
         p.drawRect(QRectF(4, 1.5, 7.5, 5));
         p.setBrush(QColor(210, 218, 232));
         p.drawRect(QRectF(3.5, 9.5, 9, 5));
         p.setBrush(QColor(20, 50, 110));
         p.drawRect(QRectF(8.5, 2.5, 2, 3));
     }},
    {"find",
     [](QPainter& p) {
         p.setPen(Pen(kInk, 1.6));
         p.setBrush(QColor(200, 226, 250));
         p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
         p.setPen(Pen(QColor(120, 80, 30), 3.0));
         p.drawLine(QPointF(10, 10), QPointF(14, 14));
     }},
    {"viewonly",
     [](QPainter& p) {
         p.setPen(Pen(QColor(110, 110, 120), 1.8));
         p.setBrush(Qt::NoBrush);
         // Qt measures arc angles in sixteenths of a degree: 0 through 180 degrees draws the upper
         // half of the 7 by 9 ellipse.
         p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
         p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
         p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
         p.setPen(Pen(QColor(150, 100, 10)));
         p.setBrush(kGold);
         p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7), 1, 1);
         p.setBrush(kInk);
         p.setPen(Qt::NoPen);
         p.drawEllipse(QPointF(8, 10.5), 1.2, 1.2);
         p.drawRect(QRectF(7.5, 10.5, 1, 2.5));
     }},
    {"cut",
     [](QPainter& p) {
         p.setPen(Pen(kInk, 1.3));
         p.drawLine(QPointF(4, 1.5), QPointF(10.5, 10.5));
         p.drawLine(QPointF(12, 1.5), QPointF(5.5, 10.5));
         p.setPen(Pen(kRed, 1.6));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
         p.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
     }},
    {"copy",
     [](QPainter& p) {
         Page(p, QRectF(1.5, 1.5, 8, 10), 0);
         Lines(p, {{3.5, 7.5}, {3.5, 7.5}, {3.5, 6}}, 4.5, 2.2, QColor(150, 150, 160));
         Page(p, QRectF(6.5, 4.5, 8, 10), 0);
         Lines(p, {{8.5, 12.5}, {8.5, 12.5}, {8.5, 11}}, 7.5, 2.2, QColor(150, 150, 160));
     }},
    {"paste",
     [](QPainter& p) {
         p.setPen(Pen(QColor(110, 70, 20)));
         p.setBrush(QColor(196, 140, 70));
         p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
         p.setBrush(QColor(170, 170, 180));
         p.setPen(Pen(kInk));
         p.drawRect(QRectF(4, 1, 5, 3));
         Page(p, QRectF(6.5, 6.5, 8, 8.5), 0);
         Lines(p, {{8.5, 12.5}, {8.5, 12.5}}, 9.5, 2.2, QColor(150, 150, 160));
     }},
    {"undo", [](QPainter& p) { Arrow(p, true); }},
    {"redo", [](QPainter& p) { Arrow(p, false); }},
    {"datetime",
     [](QPainter& p) {
         p.setPen(Pen(kInk));
         p.setBrush(kPaper);
         p.drawRect(QRectF(1.5, 2.5, 13, 12));
         p.setBrush(kRed);
         p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
         p.setPen(Qt::NoPen);
         p.setBrush(QColor(120, 120, 130));
         // A 4 by 3 grid of cells with x at 3, 5.75, 8.5 and 11.25, so the last column ends at
         // 12.85, inside the frame's right edge at 14.5.
         for (int row = 0; row < 3; ++row)
             for (int col = 0; col < 4; ++col)
                 p.drawRect(QRectF(3 + col * 2.75, 7.5 + row * 2.2, 1.6, 1.4));
     }},
    {"bold", [](QPainter& p) { Letter(p, "B", true, false, false, QRectF(0, 0, 16, 15)); }},
    {"italic", [](QPainter& p) { Letter(p, "I", false, true, true, QRectF(0, 0, 16, 15)); }},
    {"underline",
     [](QPainter& p) {
         // The letter's box is raised a unit and shortened so the underline at y 14.25 falls below
         // the glyph.
         Letter(p, "U", false, false, false, QRectF(0, -1, 16, 13));
         p.setPen(QPen(kInk, 1.5));
         p.drawLine(QPointF(3, 14.25), QPointF(13, 14.25));
     }},
    {"strikeout",
     [](QPainter& p) {
         Letter(p, "S", false, false, false, QRectF(0, 0, 16, 15));
         p.setPen(QPen(kRed, 1.5));
         p.drawLine(QPointF(2, 8.25), QPointF(14, 8.25));
     }},
    {"alignleft",
     [](QPainter& p) {
         Lines(p, {{1.5, 14.5}, {1.5, 10}, {1.5, 14.5}, {1.5, 8.5}}, 3, 3.33);
     }},
    {"center",
     [](QPainter& p) {
         // Both short strokes are centred on x = 8 (4..12 and 5..11), as are the full ones.
         Lines(p, {{1.5, 14.5}, {4, 12}, {1.5, 14.5}, {5, 11}}, 3, 3.33);
     }},
    {"alignright",
     [](QPainter& p) {
         Lines(p, {{1.5, 14.5}, {6, 14.5}, {1.5, 14.5}, {7.5, 14.5}}, 3, 3.33);
     }},
    {"numbering",
     [](QPainter& p) {
         QFont f("DejaVu Sans");
         f.setPixelSize(5);
         f.setBold(true);
         p.setFont(f);
         p.setPen(kBlue);
         const char* digits[] = {"1", "2", "3"};
         // Each digit box is 5 high starting at 1 + 4.8·i, so its centre 3.5 + 4.8·i lies on the
         // matching stroke drawn below.
         for (int i = 0; i < 3; ++i)
             p.drawText(QRectF(0.5, 1 + i * 4.8, 4, 5), Qt::AlignCenter, digits[i]);
         Lines(p, {{6, 14.5}, {6, 14.5}, {6, 14.5}}, 3.5, 4.8);
     }},
    {"bullets",
     [](QPainter& p) {
         p.setPen(Qt::NoPen);
         p.setBrush(kBlue);
         // Dot centres at 3.5 + 4.5·i match the stroke heights below, one dot per line.
         for (int i = 0; i < 3; ++i)
             p.drawEllipse(QPointF(2.75, 3.5 + i * 4.5), 1.5, 1.5);
         Lines(p, {{6, 14.5}, {6, 14.5}, {6, 14.5}}, 3.5, 4.5);
     }},
    {"indentless", [](QPainter& p) { Indent(p, false); }},
    {"indentmore", [](QPainter& p) { Indent(p, true); }},
    {"textcolor",
     [](QPainter& p) {
         // The letter sits in a raised box so the red bar from y 12 to 15 stays clear of it.
         Letter(p, "A", true, false, false, QRectF(0, -1, 16, 12));
         p.setPen(Qt::NoPen);
         p.setBrush(kRed);
         p.drawRect(QRectF(1.5, 12, 13, 3));
     }},
    {"backcolor",
     [](QPainter& p) {
         p.setPen(Pen(QColor(170, 140, 0)));
         p.setBrush(QColor(255, 232, 60));
         p.drawRect(QRectF(1.5, 1.5, 13, 13));
         Letter(p, "A", true, false, false, QRectF(0, 0.5, 16, 14));
     }},
};

// Draws a folded page with grey text strokes, overlapped at the lower right by a small shackle arc
// and gold body drawn as in the viewonly image.
void DrawApp(QPainter& p) {
    Page(p, QRectF(2.5, 0.5, 10, 14), 3);
    Lines(p, {{4.5, 9}, {4.5, 10.5}, {4.5, 8}}, 4, 2, QColor(140, 150, 170));
    p.setPen(Pen(QColor(110, 110, 120), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 7, 5, 6), 0, 180 * 16);
    p.setPen(Pen(QColor(150, 100, 10)));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(8, 10, 7, 5.5), 0.8, 0.8);
}

// Draws on a transparent size-by-size image scaled by size/16, so the same 16-unit drawing gives
// 32 pixels at factor 2 and 64 at factor 4; returns false when saving the PNG fails.
bool Render(const QString& path, int size, const Draw& draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    p.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    // The GUI application object comes first because drawing text needs the font system it sets
    // up.
    QGuiApplication app(argc, argv);
    // Any argument count other than one folder gives 2; the first image that cannot be saved stops
    // the run with 1.
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Files land as <folder>/<size>/<name>.png, with each size folder made on demand.
    for (int size : {16, 32}) {
        out.mkpath(QString::number(size));
        for (const auto& [name, draw] : kButtons)
            if (!Render(out.filePath(QString("%1/%2.png").arg(size).arg(name)), size, draw))
                return 1;
    }
    // The program icon also gets 48 and 64 pixels, written as quillvex.png in each size folder.
    for (int size : {16, 32, 48, 64}) {
        out.mkpath(QString::number(size));
        if (!Render(out.filePath(QString("%1/quillvex.png").arg(size)), size, DrawApp))
            return 1;
    }
    return 0;
}
