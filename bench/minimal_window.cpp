// The baselines the start-up and memory figures are measured against: a plain Qt Widgets program
// with one 240x320 window and nothing of ours linked in. With --exit-when-painted it leaves as
// soon as the window is painted (start-up); otherwise it stays up, idle, until it is stopped.
// With --text the window also shows a line of regular and a line of bold text in the program's
// font, so the cost of putting any text on screen can be told apart from the program's own.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("minimal"));
  window.resize(240, 320);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--text") != 0) continue;
    for (bool bold : {false, true}) {
      QFont font(QStringLiteral("DejaVu Sans"));
      font.setPixelSize(11);
      font.setBold(bold);
      auto* label =
          new QLabel(bold ? QStringLiteral("Rounds") : QStringLiteral("Pine Valley"), &window);
      label->setFont(font);
      label->setGeometry(8, bold ? 8 : 30, 224, 18);
    }
  }
  window.show();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exit-when-painted") == 0) {
      QApplication::processEvents();
      window.grab();  // painted, as the program's first screen is
      return 0;
    }
  }
  return app.exec();
}
