// node client.js <program> <calls as JSON>: connects to `<program> mcp` with the official SDK, lists the
// tools, makes the calls, and prints what it learnt as JSON. The SDK validates every message on the way.

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [program, calls] = process.argv.slice(2);

const client = new Client({ name: "inkharbour-tests", version: "1" });
client.onerror = (error) => {
  console.error(error);
  process.exitCode = 1;
};
// The SDK passes on only a few variables by default, and the server must stay in the test's sandbox.
await client.connect(new StdioClientTransport({ command: program, args: ["mcp"], env: process.env }));
await client.ping();

const { tools } = await client.listTools();
const results = [];
for (const call of JSON.parse(calls)) results.push(await client.callTool(call));

console.log(JSON.stringify({ server: client.getServerVersion(), tools, results }));
await client.close();
