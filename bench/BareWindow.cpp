// The yardstick of the start-up benchmark: a bare Qt Widgets window of the main window's size
// with a few plain child widgets, shown and nothing else. No stored layout, resources, icons,
// font mapping or own controls, so what Knobelwix takes beyond it is its own cost.

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(266, 231);

    auto* heading = new QLabel(QStringLiteral("Bare window"), &window);
    heading->setGeometry(8, 8, 249, 49);
    heading->setAlignment(Qt::AlignCenter);

    auto* group = new QGroupBox(QStringLiteral("Group"), &window);
    group->setGeometry(8, 82, 249, 84);
    (new QLabel(QStringLiteral("Count:"), group))->setGeometry(15, 41, 43, 16);
    (new QLineEdit(group))->setGeometry(65, 39, 49, 21);
    (new QPushButton(QStringLiteral("Go"), group))->setGeometry(138, 36, 95, 28);

    (new QPushButton(QStringLiteral("Info"), &window))->setGeometry(8, 194, 95, 28);
    (new QPushButton(QStringLiteral("Close"), &window))->setGeometry(112, 194, 95, 28);

    window.show();
    return QApplication::exec();
}
