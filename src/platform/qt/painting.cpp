// The painter screens draw with, named images, painted controls and the owner-drawn buttons.
#include <QAbstractButton>
#include <QPainter>
#include <QPixmap>
#include <map>
#include <string>

#include "platform/qt/internal.h"

namespace cb {
namespace {

// One flag for the whole program: painters read it through colourDisplay() each time they draw, so
// a change takes effect at the next repaint.
bool gColourDisplay = true;

// The map is made on the first call, so an image can be registered during static initialisation,
// whatever order the source files start in.
std::map<std::string, ImagePainter>& images() {
  static std::map<std::string, ImagePainter> m;
  return m;
}
std::map<std::string, ControlPainter>& classes() {
  static std::map<std::string, ControlPainter> m;
  return m;
}

// Works in handheld pixels; the QPainter underneath is scaled.
class QtPainter : public Painter {
 public:
  // Keeps a reference to p, which must outlive this object, and expects it already scaled by the
  // caller. The hints set here stay on p, so methods that need hard edges switch antialiasing off
  // between save and restore.
  QtPainter(QPainter& p, Rect bounds, const QFont& font) : p_(p), bounds_(bounds), font_(font) {
    p_.setRenderHint(QPainter::Antialiasing, true);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
  }
  Rect bounds() const override { return bounds_; }
  void fillRect(Rect r, Color c) override { p_.fillRect(q(r), toColor(c)); }
  void frameRect(Rect r, Color c) override {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    // A pen 1/scale wide comes out one device pixel wide. At a scale of 2, e is 0.5 and the path
    // is inset by 0.25, so the outline of a 10-wide rectangle covers exactly 0 to 10.
    p_.setPen(QPen(toColor(c), 1.0 / scale()));
    p_.setBrush(Qt::NoBrush);
    double e = 1.0 / scale();
    p_.drawRect(QRectF(r.x + e / 2, r.y + e / 2, r.w - e, r.h - e));
    p_.restore();
  }
  void line(Point a, Point b, Color c, int width) override {
    // Through the middle of the pixels named, as the handheld draws it: a one-pixel line on
    // the last row or column of a rectangle stays inside it.
    p_.setPen(QPen(toColor(c), width));
    p_.drawLine(QPointF(a.x + 0.5, a.y + 0.5), QPointF(b.x + 0.5, b.y + 0.5));
  }
  void ellipse(Rect r, Color fill, Color outline) override {
    // The pen is centred on the path: inset by half of it, the outline lies inside r.
    constexpr double kPen = 1.0;
    p_.setPen(QPen(toColor(outline), kPen));
    p_.setBrush(toColor(fill));
    p_.drawEllipse(QRectF(r.x + kPen / 2, r.y + kPen / 2, r.w - kPen, r.h - kPen));
  }
  // Points are taken as pixel corners, without the half-pixel shift line() makes, and with no pen
  // the fill ends at the path.
  void polygon(std::span<const Point> points, Color fill) override {
    QPolygon poly;
    for (const Point& pt : points) poly << QPoint(pt.x, pt.y);
    p_.setPen(Qt::NoPen);
    p_.setBrush(toColor(fill));
    p_.drawPolygon(poly);
  }
  void text(Rect r, std::u16string_view text, Color c, uint32_t align, bool bold,
            int size) override {
    p_.setFont(fontFor(bold, size));
    p_.setPen(toColor(c));
    // Right wins if both bits are set; neither means left.
    Qt::Alignment a = (align & kRight)    ? Qt::AlignRight
                      : (align & kCenter) ? Qt::AlignHCenter
                                          : Qt::AlignLeft;
    p_.drawText(QRectF(r.x, r.y, r.w, r.h), int(a | Qt::AlignVCenter), toQ(text));
  }
  int textWidth(std::u16string_view text, bool bold, int size) override {
    // Measured with the same unscaled font text() uses, so the width is in handheld pixels.
    QFontMetrics fm(fontFor(bold, size));
    return fm.horizontalAdvance(toQ(text));
  }
  void image(Rect r, const char* name) override {
    auto it = images().find(name ? name : "");
    if (it == images().end()) return;
    p_.save();
    // The image's painter draws from its own 0,0 and is told the size wanted. Nothing clips it to
    // r; the restore puts back the origin and whatever pen, brush or hints it left.
    p_.translate(r.x, r.y);
    QtPainter inner(p_, {0, 0, r.w, r.h}, font_);
    it->second(inner, {0, 0, r.w, r.h});
    p_.restore();
  }
  void invertOutline(Rect r) override {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    // XOR with white flips each colour beneath, so the outline shows on black and on white alike.
    // Antialiasing must be off, as a partly covered pixel would not be fully inverted.
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p_.setPen(QPen(Qt::white, 1.0 / scale()));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(r.x + 1, r.y + 1, r.w - 2.5, r.h - 2.5));
    p_.restore();
  }
  void focusRect(Rect r) override {
    p_.save();
    p_.setPen(QPen(Qt::black, 1.0 / scale(), Qt::DotLine));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(r.x + 2, r.y + 2, r.w - 4.5, r.h - 4.5));
    p_.restore();
  }
  bool colourDisplay() const override { return gColourDisplay; }

 private:
  QRectF q(Rect r) const { return QRectF(r.x, r.y, r.w, r.h); }
  QFont fontFor(bool bold, int size) const {
    // Sizes are in handheld pixels and the painter is scaled, so the font is too.
    QFont f = font_;
    // The widget's font is sized in device pixels; unpx takes out the scale the painter will apply
    // again. The floor of 1 is there because Qt rejects a pixel size of zero or less.
    f.setPixelSize(size > 0 ? size : std::max(1, unpx(font_.pixelSize())));
    if (bold) f.setWeight(QFont::Bold);
    return f;
  }
  QPainter& p_;
  Rect bounds_;
  QFont font_;
};

// Call it only while the widget is handling its paint event, as QPainter requires. The Painter
// dies on return, so fn must not keep it.
void withPainter(QWidget* widget, const std::function<void(Painter&)>& fn) {
  QPainter p(widget);
  p.scale(scale(), scale());
  Rect r{0, 0, unpx(widget->width()), unpx(widget->height())};
  QtPainter painter(p, r, widget->font());
  fn(painter);
}

}  // namespace

// Registering a name again replaces its painter. The name becomes a string key, so it must not be
// null.
void registerImage(const char* name, ImagePainter paint) { images()[name] = paint; }
bool imageExists(const char* name) { return name && images().count(name) != 0; }
void registerPaintedClass(const char* className, ControlPainter paint) {
  classes()[className] = paint;
}

// Takes w and h in device pixels and paints in handheld ones. An unknown name gives a fully
// transparent pixmap, not a null one.
QPixmap renderImage(const char* name, int w, int h) {
  // At least 1 by 1, since a QPainter cannot open on an empty pixmap.
  QPixmap pm(std::max(1, w), std::max(1, h));
  pm.fill(Qt::transparent);
  auto it = images().find(name ? name : "");
  if (it == images().end()) return pm;
  QPainter p(&pm);
  p.scale(scale(), scale());
  QtPainter painter(p, {0, 0, unpx(w), unpx(h)}, baseFont());
  it->second(painter, {0, 0, unpx(w), unpx(h)});
  return pm;
}

// An unknown id or an unregistered class leaves the widget as it is.
void paintPaintedControl(Window* w, int id, QWidget* widget) {
  Control* c = findControl(w, id);
  if (!c) return;
  auto it = classes().find(c->className);
  if (it == classes().end()) return;
  withPainter(widget, [&](Painter& p) { it->second(w, id, p); });
}

void paintOwnerButton(Window* w, int id, QAbstractButton* b) {
  Control* c = findControl(w, id);
  if (!c) return;
  withPainter(b, [&](Painter& p) {
    DrawItem item{
        id,      &p, p.bounds(), b->isDown(), c->checked, b->hasFocus(), false, fromQ(b->text()),
        c->style};
    // The screen gets the first chance to draw; an answer of 0 means it did not, and the plain
    // text button is drawn instead. The item and its painter live only for this call.
    if (sendMessage(w, WM_DRAWITEM, uintptr_t(id), reinterpret_cast<intptr_t>(&item)) == 0)
      paintTextButton(item, false);
  });
}

void setColourDisplay(bool colour) {
  gColourDisplay = colour;
  if (QWidget* frame = mainWindowIfAny() ? mainFrame() : nullptr) frame->update();
}

void paintTextButton(const DrawItem& item, bool highlight) {
  Painter& p = *item.painter;
  Rect r = item.rect;
  // Only the focus outline is wanted: it is inverted over what is already there, with no
  // background drawn first.
  if (item.focusOnly) {
    p.invertOutline(r);
    return;
  }
  Color back = highlight && !item.text.empty() && p.colourDisplay() ? 0x99FF99 : 0xFFFFFF;
  Color fore = 0x000000;
  // Pressed or checked shows as reversed: white on black, or the highlight green on black.
  if (item.selected || item.checked) std::swap(back, fore);
  p.fillRect(r, back);
  p.frameRect(r, 0x808080);
  // Text past 64 UTF-16 units is not drawn.
  std::u16string text = item.text.substr(0, 64);
  uint32_t align = item.style & (kCenter | kRight);
  p.text({r.x + 3, r.y, r.w - 6, r.h}, text, fore, align);
  if (item.focused) p.invertOutline(r);
}

void paintIconButton(const DrawItem& item, const char* icon, int size) {
  Painter& p = *item.painter;
  Rect r = item.rect;
  // A push-button frame, sunk when pressed.
  p.fillRect(r, 0xE8E8E8);
  Color light = item.selected ? 0x808080 : 0xFFFFFF;
  Color dark = item.selected ? 0xFFFFFF : 0x808080;
  p.line({r.x, r.y}, {r.x + r.w - 1, r.y}, light);
  p.line({r.x, r.y}, {r.x, r.y + r.h - 1}, light);
  // Drawn after the light edges, so the dark ones own the two corners they share.
  p.line({r.x, r.y + r.h - 1}, {r.x + r.w - 1, r.y + r.h - 1}, dark);
  p.line({r.x + r.w - 1, r.y}, {r.x + r.w - 1, r.y + r.h - 1}, dark);
  // A pressed icon moves one pixel right and down with the sunk frame: a 16-pixel icon in a
  // 24-pixel button sits at 4, or at 5 when pressed.
  int off = item.selected ? 1 : 0;
  p.image({r.x + (r.w - size) / 2 + off, r.y + (r.h - size) / 2 + off, size, size}, icon);
  if (item.focused) p.focusRect(r);
}

}  // namespace cb
