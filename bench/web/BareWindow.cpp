// The yardstick of the web start-up benchmark: the least an Emscripten program does to paint, a
// window of the main window's client size with one line of text, put into the page by main(),
// built and linked with the program's own flags, so that the difference is what Knobelwix does
// beyond it.
#include <emscripten.h>

int main()
{
    EM_ASM({
        const window = document.createElement("div");
        window.setAttribute("data-form", "Form1");
        window.style.cssText = "position:absolute;left:0;top:0;width:266px;height:231px;" +
                               "background:#f0f0f0;border:1px solid #000;font:11px sans-serif";
        window.textContent = "Knobelwix (V0.9)";
        document.body.appendChild(window);
    });
    return 0;
}
