#include "uKnobelwix.h"

#include "Experiment.h"
#include "InformationText.h"
#include "MessageBoxes.h"
#include "TApplication.h"
#include "TEdit.h"
#include "uKnobelwixLayout.h"

TForm1* Form1 = nullptr;

// The layout compiler binds every field and handler that TForm1 declares, and fails the build
// for one that the stored layout lacks.
TForm1::TForm1() : TForm(Form1Layout)
{
    BindLayout(*this, Form1Bindings<TForm1>);
}

void TForm1::BitBtnLosGehtsClick()
{
    // A count that does not convert throws before any box; the event loop reports it.
    const ExperimentOutcome outcome = RunExperiment(EdtAnzahl->Text());
    ShowMessageBox(Application->Title(), TMessageIcon::None, outcome.message);
}

void TForm1::BitBtnInformationClick()
{
    ShowMessageBox(kInformationCaption, TMessageIcon::Information, InformationText());
}

void TForm1::BitBtnSchliessenClick()
{
    Close();
}
