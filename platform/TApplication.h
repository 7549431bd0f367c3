#pragma once

#include "platform/PlatformStart.h"

#include <QApplication>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

// The application object: owns Qt's application, the forms and the event loop, fixes the title
// from the executable's name and reports every exception that escapes an event handler.
// The program takes no arguments: of argv only the program's name reaches Qt.
class TApplication {
public:
    TApplication(int argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Windows-1252 text, fixed when the application object is created.
    const std::string& Title() const { return m_title; }

    // Creates a form owned by the application; the first form created is the main form.
    template <class Form> void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        Adopt(std::move(form));
    }
    TForm* MainForm() const { return m_mainForm; }

    // Shows the main form and dispatches events until Terminate is called.
    void Run();
    void Terminate();

    // Called for every exception that escapes an event handler; the event loop then goes on.
    std::function<void(const std::exception&)> OnException;
    void HandleException(const std::exception& error) noexcept;

private:
    void Adopt(std::unique_ptr<TForm> form);

    // Settled before Qt starts and kept while it runs: Qt holds on to its argument vector.
    TPlatformStart m_start;
    QApplication m_qt;
    std::string m_title;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
};

// The one application object, set while it exists.
extern TApplication* Application;

// Runs an event handler on behalf of the event loop: an exception that escapes it is handed to
// the application and goes no further, so it never unwinds through Qt's own frames.
void CallEventHandler(const std::function<void()>& handler) noexcept;
