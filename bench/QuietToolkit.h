#pragma once

#include "ui/Toolkit.h"

#include <QStringList>

// Answers every message box with OK (Yes for a question) and keeps the prompts: a benchmark that
// meets a message box reports it as an error, since it then measured something else.
class QuietToolkit : public ui::Toolkit {
public:
    int msgBox(const QString& prompt, int style, const QString&) override {
        prompts << prompt;
        return style == ui::YesNo ? ui::ResultYes : ui::ResultOk;
    }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return true; }
    void endProgram() override {}
    // A file to open answers as set (empty: cancelled); every other chooser is cancelled, so a benchmark
    // never waits for a person.
    QString chooseFileToOpen(const QString&, const QString&, const QStringList&) override {
        return fileToOpen;
    }
    QString chooseFileToSave(const QString&, const QString&, const QStringList&) override { return {}; }
    int execDialog(QDialog&) override { return 0; }

    QStringList prompts;
    QString fileToOpen;
};
