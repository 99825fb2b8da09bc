// The help viewer: help/cbrain.htm in a view of its own over the whole main window, with a bar
// whose key is Back, as the handheld shows its help. Nothing outside the program is needed.
#include "platform/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <cstdlib>
#include <filesystem>

#include "platform/qt/internal.h"
#include "platform/qt/popups.h"
#include "platform/window.h"

namespace cb {
namespace {

std::function<void(const std::string&)> gHelpHook;

// Gives the view the keys the layer would otherwise take for the screen underneath.
class HelpBrowser : public QTextBrowser {
 public:
  using QTextBrowser::QTextBrowser;
  void takeKey(QKeyEvent* e) { keyPressEvent(e); }
};

bool isHelpFile(const QUrl& url) {
  if (!url.isLocalFile()) return false;
  return QFileInfo(url.toLocalFile()).canonicalFilePath() ==
         QFileInfo(QString::fromStdString(helpFilePath())).canonicalFilePath();
}

class HelpView : public QWidget {
 public:
  explicit HelpView(QWidget* frame) : QWidget(frame), frame_(frame) {
    setObjectName(QStringLiteral("helpView"));
    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    browser_->setFrameShape(QFrame::NoFrame);
    browser_->setOpenLinks(false);  // links go through follow(): only the help file opens here
    browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    browser_->document()->setDocumentMargin(px(6));
    QObject::connect(browser_, &QTextBrowser::anchorClicked, this,
                     [this](const QUrl& link) { follow(link); });
    bar_ = newSoftKeyBar(this);
    back_ = newSoftKeyButton(QStringLiteral("Back"), bar_);
    back_->setObjectName(QStringLiteral("softkey1"));
    QObject::connect(back_, &QPushButton::clicked, this, [] { closeHelp(); });
    fitFrame();
    qApp->installEventFilter(this);
  }
  ~HelpView() override { qApp->removeEventFilter(this); }

  QTextBrowser* browser() const { return browser_; }

  void open(const char* topic) {
    const QString path = QString::fromStdString(helpFilePath());
    if (!QFileInfo::exists(path)) {
      browser_->setHtml(
          QStringLiteral("<p>The help file %1 could not be found.</p>").arg(path.toHtmlEscaped()));
      return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    // The contents start at the top, with the list of topics above their anchor.
    const QString name = QString::fromUtf8(topic && *topic ? topic : "help");
    if (name != QLatin1String("help")) url.setFragment(name);
    browser_->setSource(url);
    if (name == QLatin1String("help")) browser_->verticalScrollBar()->setValue(0);
  }

  void takeFocus() {
    if (!browser_->hasFocus()) previousFocus_ = frame_->focusWidget();
    browser_->setFocus();
  }

  // Back to the screen underneath, with the keyboard where it was.
  void giveBackFocus() {
    if (previousFocus_ && previousFocus_->isVisible() && previousFocus_->isEnabled()) {
      previousFocus_->setFocus();
    } else if (Window* top = topDialog(); top && top->widget) {
      QWidget* f = top->widget->focusWidget();
      (f ? f : top->widget.data())->setFocus();
    }
  }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Resize:
        if (obj == frame_) fitFrame();  // rotation
        return false;
      case QEvent::Show:
        // A screen that opens while the help is up goes under it.
        if (obj != this && obj->isWidgetType() &&
            static_cast<QWidget*>(obj)->parentWidget() == frame_)
          raise();
        return false;
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride:
        break;
      default:
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(obj);
    if (!widget || widget->window() != frame_->window()) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    const int key = ke->key();
    const bool ctrl = ke->modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_R && ctrl) return false;  // rotation: the view follows the window
    const bool back = key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_Escape;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool help = key == Qt::Key_Help || (key == Qt::Key_H && ctrl);
    const bool inside = widget == this || isAncestorOf(widget);
    if (e->type() == QEvent::ShortcutOverride) {
      if (!back && !enter && !help && inside) return false;
      e->accept();
      return true;
    }
    if (back) {
      closeHelp();
    } else if (help) {
      // already showing
    } else if (enter || !inside) {
      // Return follows a link here rather than acting on the screen; a key meant for the
      // screen underneath (its focus is kept) scrolls the help instead.
      browser_->takeKey(ke);
    } else {
      return false;
    }
    return true;
  }

 private:
  void fitFrame() {
    const int w = frame_->width(), h = frame_->height(), bar = px(kSoftKeyBarHeight);
    browser_->setFont(baseFont());  // the window may have been scaled
    back_->setFont(baseFont(kBold));
    browser_->document()->setDocumentMargin(px(6));
    setGeometry(0, 0, w, h);
    browser_->setGeometry(0, 0, w, h - bar);
    bar_->setGeometry(0, h - bar, w, bar);
    back_->setGeometry(0, 0, w / 2 - 1, bar);
  }

  void follow(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    if (isHelpFile(target)) {
      browser_->setSource(target);
    } else if ((target.scheme() == QLatin1String("http") ||
                target.scheme() == QLatin1String("https")) &&
               hasDisplay()) {
      // A site outside: only on the user's tap, in the desktop's browser.
      QDesktopServices::openUrl(target);
    }
  }

  QWidget* frame_;
  HelpBrowser* browser_;
  QWidget* bar_;
  QPushButton* back_;
  QPointer<QWidget> previousFocus_;
};

QPointer<HelpView> gView;

}  // namespace

std::string helpFilePath() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("CADDIEBRAIN_HELP"); env && *env) return env;
  std::error_code ec;
  const fs::path source = fs::path(CB_SOURCE_DIR) / "help/cbrain.htm";
  if (!qApp) return source.string();
  // Run from the build tree: the help of the sources it was built from. Installed:
  // <prefix>/bin/caddiebrain -> <prefix>/share/caddiebrain/cbrain.htm, and nothing else, so an
  // installed program never shows a stale help left in some build folder.
  const fs::path bin =
      fs::weakly_canonical(fs::path(QCoreApplication::applicationDirPath().toStdString()), ec);
  if (bin == fs::weakly_canonical(fs::path(CB_BUILD_BIN_DIR), ec)) return source.string();
  return fs::weakly_canonical(bin / CB_HELP_FROM_BIN, ec).string();
}

std::string helpUrl(const char* topic) {
  std::string t = topic && *topic ? topic : "help";
  return "file://" + helpFilePath() + "#" + t;
}

void setHelpHook(std::function<void(const std::string&)> hook) { gHelpHook = std::move(hook); }

QTextBrowser* openHelpView(const char* topic) {
  Window* m = mainWindowIfAny();
  if (!m || !m->widget) return nullptr;
  closeMenuPanel();
  if (!gView) gView = new HelpView(m->widget);
  gView->show();
  gView->raise();
  gView->open(topic);
  gView->takeFocus();
  return gView->browser();
}

void showHelp(const char* topic) {
  if (gHelpHook) {
    gHelpHook(helpUrl(topic));
    return;
  }
  if (!hasDisplay()) return;
  openHelpView(topic);
}

bool openHelp(const char* topic) {
  if (gHelpHook) {
    gHelpHook(helpUrl(topic));
    return true;
  }
  return openHelpView(topic) != nullptr &&
         QFileInfo::exists(QString::fromStdString(helpFilePath()));
}

bool helpViewOpen() { return gView && gView->isVisible(); }

void closeHelp() {
  if (!gView) return;
  HelpView* view = gView;
  gView = nullptr;
  qApp->removeEventFilter(view);
  view->giveBackFocus();  // before hiding, so the focus never passes through another control
  view->hide();
  view->deleteLater();
}

}  // namespace cb
