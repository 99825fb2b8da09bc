#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "platform/qt/internal.h"

namespace cb {

int showMessageBox(Window* owner, std::u16string_view text, std::u16string_view title,
                   uint32_t flags) {
  if (!hasDisplay()) {
    // Nobody can answer: say it on standard error and take the default button.
    std::fprintf(stderr, "%s: %s\n", toQ(title).toUtf8().constData(),
                 toQ(text).toUtf8().constData());
    return messageBoxDefault(flags);
  }
  QWidget* parent = isLiveWindow(owner) && owner->widget ? owner->widget.data() : nullptr;
  if (!parent && mainWindowIfAny()) parent = mainWindowIfAny()->widget;
  QMessageBox box(parent);
  box.setWindowTitle(toQ(title));
  box.setText(toQ(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  switch (flags & 0xF0) {
    case MB_ICONSTOP:
      box.setIcon(QMessageBox::Critical);
      break;
    case MB_ICONQUESTION:
      box.setIcon(QMessageBox::Question);
      break;
    case MB_ICONEXCLAMATION:
      box.setIcon(QMessageBox::Warning);
      break;
    case MB_ICONINFORMATION:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  struct B {
    QMessageBox::StandardButton button;
    int id;
  };
  std::vector<B> buttons;
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO:
      buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
      break;
    case MB_YESNOCANCEL:
      buttons = {
          {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    default:
      buttons = {{QMessageBox::Ok, IDOK}};
      break;
  }
  QMessageBox::StandardButtons set;
  for (const B& b : buttons) set |= b.button;
  box.setStandardButtons(set);
  for (const B& b : buttons)
    if (b.id == messageBoxDefault(flags)) box.setDefaultButton(b.button);
  int pressed = box.exec();
  for (const B& b : buttons)
    if (pressed == b.button) return b.id;
  return (flags & 0xF) == MB_YESNO ? IDNO : (flags & 0xF) == MB_OK ? IDOK : IDCANCEL;
}

}  // namespace cb
