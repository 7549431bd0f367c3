#pragma once

#include "MessageIcon.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

// The toolkit's side of the application; each backend defines it (Backend.h).
class TNativeApplication;

// Frees the toolkit's side by the backend's freeToolkit (BackendParts.h).
struct TNativeApplicationDeleter {
    void operator()(TNativeApplication* native) const noexcept;
};

// The application object: owns the toolkit, the forms and the event loop, fixes the title from
// the executable's name and reports every exception that escapes an event handler. It takes
// nothing from the command line. There is one at a time.
class TApplication {
public:
    // Starts the toolkit; a second application object while one exists is a programming error.
    TApplication();
    // The forms go first, while the toolkit that made their windows is still there, then the
    // toolkit itself.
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
    // Whether Terminate was called since Run last started.
    bool Terminated() const { return m_terminated; }

    // The operating system's standard message box with one OK button, modal to the application;
    // caption and text are Windows-1252, shown as plain text.
    void MessageBox(const std::string& caption, TMessageIcon icon, const std::string& text);

    // Called for every exception that escapes an event handler; the event loop then goes on.
    std::function<void(const std::exception&)> OnException;
    void HandleException(const std::exception& error) noexcept;

    // The toolkit's side, for the backend.
    TNativeApplication& Native() const { return *m_native; }

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::unique_ptr<TNativeApplication, TNativeApplicationDeleter> m_native;
    std::string m_title;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm* m_mainForm = nullptr;
    bool m_terminated = false;
};

// The one application object, set while it exists.
extern TApplication* Application;

// Runs an event handler on behalf of the event loop: an exception that escapes it is handed to
// the application and goes no further, so it never unwinds through the toolkit's own frames.
void CallEventHandler(const std::function<void()>& handler) noexcept;

// The backend's side of making the application object (Backend.h): starts the toolkit and
// returns its side, whose title (TBackendParts::titleOf) is then read once.
TNativeApplication* StartToolkit();
