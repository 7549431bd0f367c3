#include "ui/uKnobelwix.h"

#include "experiment/Experiment.h"
#include "platform/Cp1252.h"
#include "platform/TApplication.h"
#include "platform/TBitBtn.h"
#include "platform/TEdit.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TPanel.h"
#include "ui/InformationText.h"
#include "ui/MessageBoxes.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    LoadLayout(QStringLiteral(":/ui/uKnobelwix.ui"),
               {Field("LblAnzahl", LblAnzahl), Field("EdtAnzahl", EdtAnzahl),
                Field("PnlUeberschrift", PnlUeberschrift), Field("BitBtnLosGehts", BitBtnLosGehts),
                Field("BitBtnSchliessen", BitBtnSchliessen),
                Field("GrpBoxWasMacheIch", GrpBoxWasMacheIch),
                Field("BitBtnInformation", BitBtnInformation)},
               {{"BitBtnLosGehtsClick",
                 [this] {
                     BitBtnLosGehtsClick();
                 }},
                {"BitBtnInformationClick",
                 [this] {
                     BitBtnInformationClick();
                 }},
                {"BitBtnSchliessenClick", [this] {
                     BitBtnSchliessenClick();
                 }}});
}

void TForm1::BitBtnLosGehtsClick()
{
    // A count that does not convert throws before any box; the event loop reports it.
    const ExperimentOutcome outcome = RunExperiment(ToCp1252(EdtAnzahl->text()));
    ShowMessageBox(Application->Title(), TMessageIcon::None, outcome.message);
}

void TForm1::BitBtnInformationClick()
{
    ShowMessageBox(kInformationCaption, TMessageIcon::Information, InformationText());
}

void TForm1::BitBtnSchliessenClick()
{
    close();
}
