// The page's half of the editor's tools; editor_tools.cpp is the other. This is the body of a function
// whose `send` reaches the program, and it runs again for every editor that is shown.

const EDITOR_ID = 'md-editor';

// Replaces a range the way typing does, so that it can be undone, and selects from..to afterwards.
function replace(editor, start, end, text, from, to) {
  editor.focus();
  editor.setSelectionRange(start, end);
  if (!document.execCommand(text ? 'insertText' : 'delete', false, text)) editor.setRangeText(text, start, end);
  editor.setSelectionRange(from, to);
  editor.dispatchEvent(new Event('input', {bubbles: true}));
}

const selectedText = (editor) => editor.value.slice(editor.selectionStart, editor.selectionEnd);

function wrap(editor, opening, closing, placeholder) {
  const {selectionStart: start, selectionEnd: end} = editor;
  const inner = selectedText(editor) || placeholder;
  const from = start + opening.length;
  replace(editor, start, end, opening + inner + closing, from, from + inner.length);
}

function prefixLines(editor, prefix) {
  const {value, selectionStart, selectionEnd} = editor;
  const start = value.slice(0, selectionStart).lastIndexOf('\n') + 1;
  // A selection that ends right after a line break does not take in the next line.
  const lineBreak = value.indexOf('\n', Math.max(selectionStart, selectionEnd - 1));
  const end = lineBreak < 0 ? value.length : lineBreak;

  const lines = value.slice(start, end).split('\n');
  const change = lines.every((line) => line.startsWith(prefix))
    ? (line) => line.slice(prefix.length)
    : (line) => prefix + line.replace(/^(#{1,6}|-|>) /, '');
  const text = lines.map(change).join('\n');
  replace(editor, start, end, text, start, start + text.length);
}

const FORMATS = new Map(Object.entries({
  bold: (editor) => wrap(editor, '**', '**', 'bold text'),
  italic: (editor) => wrap(editor, '_', '_', 'text'),
  link: (editor) => wrap(editor, '[', '](https://)', 'link text'),
  code: (editor) => selectedText(editor).includes('\n')
    ? wrap(editor, '```\n', '\n```', 'code')
    : wrap(editor, '`', '`', 'code'),
  h2: (editor) => prefixLines(editor, '## '),
  h3: (editor) => prefixLines(editor, '### '),
  list: (editor) => prefixLines(editor, '- '),
  quote: (editor) => prefixLines(editor, '> '),
}));

window.ihFormat = (kind) => {
  const editor = document.getElementById(EDITOR_ID);
  if (editor) FORMATS.get(kind)?.(editor);
};

// Puts the text at the cursor, in a paragraph of its own.
window.ihInsert = (text) => {
  const editor = document.getElementById(EDITOR_ID);
  if (!editor) return;
  const {value, selectionStart: start, selectionEnd: end} = editor;
  const before = value.slice(0, start);
  const after = value.slice(end);
  const lead = before === '' || before.endsWith('\n\n') ? '' : before.endsWith('\n') ? '\n' : '\n\n';
  const tail = after.startsWith('\n\n') ? '' : after.startsWith('\n') ? '\n' : '\n\n';
  const paragraph = lead + text + tail;
  replace(editor, start, end, paragraph, start + paragraph.length, start + paragraph.length);
};

const SHORTCUTS = new Map([['b', 'bold'], ['i', 'italic'], ['k', 'link']]);

function formatByShortcut(event) {
  if (event.target.id !== EDITOR_ID || !(event.ctrlKey || event.metaKey) || event.altKey) return;
  const kind = SHORTCUTS.get(event.key.toLowerCase());
  if (!kind) return;
  event.preventDefault();
  window.ihFormat(kind);
}

function pastedImages({items = [], files = []}) {
  const isImage = ({type}) => type.startsWith('image/');
  const fromItems = [...items].filter((item) => item.kind === 'file' && isImage(item))
    .map((item) => item.getAsFile()).filter(Boolean);
  return fromItems.length > 0 ? fromItems : [...files].filter(isImage);
}

function sendPastedImages(event) {
  if (event.target.id !== EDITOR_ID || !event.clipboardData) return;
  for (const image of pastedImages(event.clipboardData)) {
    event.preventDefault();
    const reader = new FileReader();
    reader.onload = () =>
      window.ihPasteSink({type: image.type, data: reader.result.slice(reader.result.indexOf(',') + 1)});
    reader.readAsDataURL(image);
  }
}

window.ihPasteSink = send;
if (!window.ihEditorListening) {
  window.ihEditorListening = true;
  document.addEventListener('keydown', formatByShortcut);
  document.addEventListener('paste', sendPastedImages);
}
