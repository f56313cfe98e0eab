/*
 * Supplies the file-type filters that both mixer-file dialogs offer.
 */
#include "MixerFileDialog.h"

QStringList MixerFileDialog::nameFilters()
{
    return {QStringLiteral("ZPK64 Tarnovelle File (*.qzf)"), QStringLiteral("All Files (*.*)")};
}
