// SPDX-License-Identifier: MIT
// The floor for the form's start-up: the smallest Qt 6 Widgets program that shows a
// dialog, a few labelled line edits and two push buttons, and runs its event loop.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Minimal dialog"));
  auto* layout = new QGridLayout(&dialog);
  layout->addWidget(new QLabel(QStringLiteral("Text"), &dialog), 0, 0);
  layout->addWidget(new QLineEdit(&dialog), 0, 1);
  layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog), 1, 0);
  layout->addWidget(new QPushButton(QStringLiteral("Cancel"), &dialog), 1, 1);
  dialog.show();
  return app.exec();
}
