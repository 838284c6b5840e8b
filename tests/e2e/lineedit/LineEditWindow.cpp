// A window of the toolkit's own line edit, laid out as Tavrina's add window: the line edit
// where its edit box is, in the same font, and a button after it in the tab order. The
// end-to-end test of long names does to it what it does to the box, and what this line edit
// then holds, copies and shows is what the box must hold, copy and show. A second line edit,
// right of the button, is a place elsewhere for a middle click to paste into. The first keeps
// the line edit's own limit of 32,767 characters, the second takes any length.
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <limits>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("LineEdit");
    window.setFixedSize(254, 108);
    QFont font("Tahoma");
    font.setPixelSize(11);
    window.setFont(font);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(48, 35, 159, 21);
    auto* button = new QPushButton("Adicionar", &window);
    button->setGeometry(48, 62, 75, 25);
    auto* elsewhere = new QLineEdit(&window);
    elsewhere->setGeometry(130, 64, 110, 21);
    elsewhere->setMaxLength(std::numeric_limits<int>::max());  // it takes all that is pasted
    window.show();
    edit->setFocus();
    return app.exec();
}
